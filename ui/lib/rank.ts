// Ranked tiers as short coloured codes. Tier and division arrive as the back-end's text and are
// compared in capitals; the tables are Maps so that no text can reach an inherited property.

const DIVISION_DIGITS: ReadonlyMap<string, string> = new Map([
  ['I', '1'],
  ['II', '2'],
  ['III', '3'],
  ['IV', '4'],
]);

// Tiers without divisions have a fixed code.
const FIXED_CODES: ReadonlyMap<string, string> = new Map([
  ['MASTER', 'MS'],
  ['GRANDMASTER', 'GM'],
  ['CHALLENGER', 'CH'],
  ['UNRANKED', '—'],
]);

const TIER_COLOURS: ReadonlyMap<string, string> = new Map([
  ['IRON', 'text-faint'],
  ['BRONZE', 'text-amber'],
  ['SILVER', 'text-dim'],
  ['GOLD', 'text-amber'],
  ['PLATINUM', 'text-cyan'],
  ['EMERALD', 'text-cyan'],
  ['DIAMOND', 'text-cyan'],
  ['MASTER', 'text-magenta'],
  ['GRANDMASTER', 'text-magenta'],
  ['CHALLENGER', 'text-amber'],
  ['UNRANKED', 'text-faint'],
]);

/** "I" to "IV" as "1" to "4"; nothing for any other division or none. */
export function divisionDigit(division: string | null | undefined): string {
  return (division && DIVISION_DIGITS.get(division.toUpperCase())) ?? '';
}

/** IRON IV → "I4", GOLD II → "G2", MASTER → "MS", UNRANKED → "—". */
export function tierAbbreviation(tier: string, division: string | null | undefined): string {
  const upper = tier.toUpperCase();
  return FIXED_CODES.get(upper) ?? upper.charAt(0) + divisionDigit(division);
}

/** The text colour class of a tier; faint for an unknown one. */
export function tierColourClass(tier: string): string {
  return TIER_COLOURS.get(tier.toUpperCase()) ?? 'text-faint';
}

/** "Gold II · 57 LP": the tier with its first character kept and the rest in lower case. */
export function rankTooltip(
  tier: string,
  division: string | null | undefined,
  leaguePoints: number | null | undefined,
): string {
  let text = tier.charAt(0) + tier.slice(1).toLowerCase();
  if (division) text += ` ${division}`;
  if (leaguePoints !== null && leaguePoints !== undefined) text += ` · ${leaguePoints} LP`;
  return text;
}
