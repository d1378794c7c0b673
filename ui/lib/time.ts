// Durations and ages. Functions that depend on the clock take `now` so that tests can pin it.

export function twoDigits(n: number): string {
  return String(n).padStart(2, '0');
}

/**
 * Minutes, ":" and seconds on two digits; minutes are not capped (3725 s → "62:05"), and a negative
 * or unknown duration reads "0:00".
 */
export function formatDuration(seconds: number): string {
  const s = Number.isFinite(seconds) ? Math.max(0, Math.floor(seconds)) : 0;
  return `${Math.floor(s / 60)}:${twoDigits(s % 60)}`;
}

const NBSP = '\u00a0';

/**
 * The French age of an instant: "à l'instant", then minutes, hours, days, months of 30 days and
 * years of 12 such months. The future counts as now.
 */
export function formatAge(t: number, now: number = Date.now()): string {
  const seconds = Math.floor((now - t) / 1000);
  if (seconds < 60) return "à l'instant";
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) return `${minutes}${NBSP}min`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}${NBSP}h`;
  const days = Math.floor(hours / 24);
  if (days < 30) return `${days}${NBSP}j`;
  const months = Math.floor(days / 30);
  if (months < 12) return `${months}${NBSP}mois`;
  return `${Math.floor(months / 12)}${NBSP}${months >= 24 ? 'ans' : 'an'}`;
}

/** The English age of the last crawl, in capitals; days are not capped. */
export function formatUpdatedAgo(t: number, now: number = Date.now()): string {
  const minutes = Math.floor((now - t) / 60_000);
  if (minutes < 1) return "À L'INSTANT";
  if (minutes < 60) return `${minutes} MIN AGO`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}H AGO`;
  return `${Math.floor(hours / 24)}D AGO`;
}

/**
 * Seconds a live game has run: the time since its start, never less than the game length the
 * spectator reports; a start of 0 (not given) counts as now.
 */
export function liveElapsedSeconds(gameStartTime: number, gameLength: number, now: number = Date.now()): number {
  const sinceStart = gameStartTime === 0 ? 0 : Math.floor((now - gameStartTime) / 1000);
  return Math.max(sinceStart, gameLength);
}

/** The game clock of a time in milliseconds (3,903,000 ms → "65:03"). */
export function formatGameClock(ms: number): string {
  return formatDuration(ms / 1000);
}

const frenchDate = new Intl.DateTimeFormat('fr-FR', { day: '2-digit', month: '2-digit', year: 'numeric' });
const frenchTime = new Intl.DateTimeFormat('fr-FR', { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });

/** An instant in local time as French writes it: "16/12/2026 · 19:05". */
export function formatFrenchDateTime(t: number): string {
  const date = new Date(t);
  return `${frenchDate.format(date)} · ${frenchTime.format(date)}`;
}
