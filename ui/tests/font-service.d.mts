/** The style sheet the web-font service gives for a request's query; throws on a request it refuses. */
export function styleSheet(query: string, origin: string): string;

export interface FontService {
  /** The address to give the page in place of the public service. */
  origin: string;
  /** The paths asked for, with their query, in order. */
  requests: string[];
  close: () => Promise<void>;
}

export function startFontService(): Promise<FontService>;

export interface Drawn {
  text: string;
  loaded: boolean;
  checked: boolean;
  own: [number, number];
  fallback: [number, number];
}

/** Runs in the page: how a text of the page set in `family` is drawn (null when there is none). */
export function drawnIn(family: string): Promise<Drawn | null>;

/** Whether two boxes differ by more than rounding. */
export function differ(a: readonly number[], b: readonly number[]): boolean;

/** The style sheet request of the page document, as the page builds it. */
export const PAGE_FONTS_REQUEST: string;
