// Number renderings shared by the pages. Three regimes: fixed decimals with a "." whatever the
// locale, the user's locale, and the French locale. A figure that is missing or not finite (an
// average over no games arrives as null) reads "—" instead of "NaN".

export const NO_VALUE = '—';

export function isFigure(value: number | null | undefined): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

/** Fixed decimals with "." as separator, independent of the locale. */
export function formatFixed(value: number | null | undefined, decimals: number): string {
  return isFigure(value) ? value.toFixed(decimals) : NO_VALUE;
}

/** The nearest integer, halves upwards. */
export function formatRounded(value: number | null | undefined): string {
  // String(-0) is "0", so a small negative value does not print a sign.
  return isFigure(value) ? String(Math.round(value)) : NO_VALUE;
}

/** A percentage as a rounded integer followed by "%". */
export function formatPercent(value: number | null | undefined): string {
  return isFigure(value) ? `${formatRounded(value)}%` : NO_VALUE;
}

// One formatter each for the page's life: the locale does not change while the page runs, and
// rows by the thousand would otherwise build one per figure.
const userLocale = new Intl.NumberFormat();
const frenchLocale = new Intl.NumberFormat('fr-FR');

/** Grouped and punctuated as the user's locale writes numbers. */
export function formatUserLocale(value: number | null | undefined): string {
  return isFigure(value) ? userLocale.format(value) : NO_VALUE;
}

/** Grouped and punctuated as French writes numbers (narrow no-break space, decimal comma). */
export function formatFrench(value: number | null | undefined): string {
  return isFigure(value) ? frenchLocale.format(value) : NO_VALUE;
}
