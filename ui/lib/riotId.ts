// The page's Riot ID rules: how one is written, checked and compared. The native side has its own,
// slightly different checks and decides; these only keep a malformed ID from being sent.

export const NAME_MIN = 3;
export const NAME_MAX = 16;
export const TAG_MIN = 3;
export const TAG_MAX = 5;
/** Room for a whole Riot ID typed or pasted into the name field. */
export const NAME_FIELD_MAX = NAME_MAX + 1 + TAG_MAX;

export interface RiotIdPartError {
  field: 'name' | 'tag';
  message: string;
}

export interface RiotIdValidation {
  valid: boolean;
  nameError: string | null;
  tagError: string | null;
}

const minMessage = (limit: number) => `Minimum ${limit} caractères`;
const maxMessage = (limit: number) => `Maximum ${limit} caractères`;

export function validateGameName(text: string): RiotIdPartError | null {
  const n = text.trim();
  const fail = (message: string): RiotIdPartError => ({ field: 'name', message });
  if (n === '') return fail('Nom requis');
  if (n.length < NAME_MIN) return fail(minMessage(NAME_MIN));
  if (n.length > NAME_MAX) return fail(maxMessage(NAME_MAX));
  if (/\s{2,}/.test(n)) return fail("Pas d'espaces consécutifs");
  if (/[\u0000-\u001f\u007f]/.test(n)) return fail('Caractères de contrôle interdits');
  return null;
}

export function validateTagLine(text: string): RiotIdPartError | null {
  const n = normalizeTag(text);
  const fail = (message: string): RiotIdPartError => ({ field: 'tag', message });
  if (n === '') return fail('Tag requis');
  if (n.length < TAG_MIN) return fail(minMessage(TAG_MIN));
  if (n.length > TAG_MAX) return fail(maxMessage(TAG_MAX));
  if (!/^[A-Za-z0-9]+$/.test(n)) return fail('Lettres et chiffres uniquement');
  return null;
}

export function validateRiotId(name: string, tag: string): RiotIdValidation {
  const nameError = validateGameName(name)?.message ?? null;
  const tagError = validateTagLine(tag)?.message ?? null;
  return { valid: nameError === null && tagError === null, nameError, tagError };
}

export function splitRiotId(text: string): { name: string; tag: string } | null {
  const at = text.indexOf('#');
  if (at < 0) return null;
  return { name: text.slice(0, at), tag: text.slice(at + 1) };
}

export function normalizeTag(text: string): string {
  const n = text.trim();
  return n.startsWith('#') ? n.slice(1) : n;
}

/** The `riotId` text sent to the native side. */
export function formatRiotId(name: string, tag: string): string {
  return `${name.trim()}#${normalizeTag(tag).toUpperCase()}`;
}

/** The player page's address for a Riot ID typed in the page's fields. */
export function playerPath(name: string, tag: string): string {
  return `/p/${encodeURIComponent(name.trim())}/${encodeURIComponent(normalizeTag(tag).toUpperCase())}`;
}

/** Whether two Riot IDs name one player: Riot reads them without case, in one Unicode form. */
export function sameRiotId(a: string, b: string): boolean {
  return a.toLowerCase().normalize('NFC') === b.toLowerCase().normalize('NFC');
}
