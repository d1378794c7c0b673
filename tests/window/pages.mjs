// The player the page tests open directly at their address.

/** The player the fake back-end holds with matches, co-players, champions, and whom Riot has in a game. */
export const AB_CD = {
  path: '/p/Ab%20Cd/EUW',
  puuid: 'Fk1000000000-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-',
};
