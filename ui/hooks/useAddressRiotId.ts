import { useState } from 'react';
import { sameRiotId } from '../lib/riotId';

/**
 * The Riot ID that the address names, as it was written when the page first showed this player:
 * an address that writes the same player in another case or Unicode form keeps that spelling, so
 * the page neither drops what it holds nor loads the player again. Requests send it unchanged.
 */
export function useAddressRiotId(gameName: string, tagLine: string): string {
  const written = `${gameName}#${tagLine}`;
  const [kept, setKept] = useState(written);
  if (sameRiotId(kept, written)) return kept;
  setKept(written);
  return written;
}
