import { useLayoutEffect, useRef, useState } from 'react';

export interface RiotIdTextProps {
  gameName: string;
  tagLine: string;
  tagClassName?: string;
}

/**
 * The name as it fits in `room` pixels, `width` telling how wide a text is: whole when it fits,
 * else its longest start (by characters, blanks at its end dropped) followed by "…", at least one
 * character.
 */
export function shortenName(name: string, room: number, width: (text: string) => number): string {
  if (width(name) <= room) return name;
  const characters = [...name];
  let shortened = `${characters[0] ?? ''}…`;
  for (let n = 2; n < characters.length; n += 1) {
    const candidate = `${characters.slice(0, n).join('').trimEnd()}…`;
    if (width(candidate) > room) break;
    shortened = candidate;
  }
  return shortened;
}

let canvas: CanvasRenderingContext2D | null | undefined;

/** How wide a text is set in an element's font and spacing; null where nothing can measure it. */
function textWidth(element: Element): ((text: string) => number) | null {
  canvas ??= typeof document === 'undefined' ? null : (document.createElement('canvas').getContext?.('2d') ?? null);
  if (canvas === null) return null;
  const context = canvas;
  const style = getComputedStyle(element);
  const font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const spacing = parseFloat(style.letterSpacing) || 0;
  const upper = style.textTransform === 'uppercase';
  return (text) => {
    context.font = font;
    return context.measureText(upper ? text.toUpperCase() : text).width + spacing * [...text].length;
  };
}

/**
 * A Riot ID on one line of its own: when it cannot fit, the name is shortened and the tag stays
 * whole, since a name is not read without it. Both stay in one line of text (what is copied or
 * read out is "name#tag"). The name is shortened here rather than by the style's ellipsis, which
 * leaves the unused end of the name's box blank between "…" and the tag.
 */
export function RiotIdText({ gameName, tagLine, tagClassName = 'text-faint' }: RiotIdTextProps) {
  const line = useRef<HTMLSpanElement>(null);
  const name = useRef<HTMLSpanElement>(null);
  const tag = useRef<HTMLSpanElement>(null);
  const whole = useRef<HTMLSpanElement>(null);
  const [fitted, setFitted] = useState({ gameName, shown: gameName, tagWidth: 0 });
  useLayoutEffect(() => {
    const [lineElement, nameElement, tagElement, wholeElement] = [line.current, name.current, tag.current, whole.current];
    if (lineElement === null || nameElement === null || tagElement === null || wholeElement === null) return;
    const fit = () => {
      const tagWidth = tagElement.getBoundingClientRect().width;
      const width = wholeElement.scrollWidth <= wholeElement.clientWidth ? null : textWidth(nameElement);
      // Half a pixel to spare: the page may set the text a little wider than it was measured.
      const shown = width === null ? gameName : shortenName(gameName, lineElement.clientWidth - tagWidth - 0.5, width);
      setFitted({ gameName, shown, tagWidth });
    };
    fit();
    // The line can narrow with the window, and the web fonts can arrive after the first layout.
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(fit);
    observer.observe(lineElement);
    observer.observe(tagElement);
    document.fonts?.addEventListener('loadingdone', fit);
    return () => {
      observer.disconnect();
      document.fonts?.removeEventListener('loadingdone', fit);
    };
  }, [gameName]);
  const shown = fitted.gameName === gameName ? fitted.shown : gameName;
  return (
    // Read out as one word, as it is copied: from its two boxes a screen reader would hear "name #tag".
    <span ref={line} className="block whitespace-nowrap overflow-x-clip" aria-label={`${gameName}#${tagLine}`}>
      {/* Cut sideways only: accents on capitals reach above the line and stay drawn. The style's
          ellipsis stays as a last guard where the text cannot be measured. */}
      <span
        ref={name}
        className="inline-block align-bottom overflow-x-clip text-ellipsis"
        style={{ maxWidth: `calc(100% - ${fitted.tagWidth}px)` }}
      >
        {shown}
      </span>
      <span ref={tag} className={`inline-block align-bottom ${tagClassName}`}>
        #{tagLine}
      </span>
      {/* The whole ID, not drawn (nor part of the text), sizes the line as before any shortening:
          a line sized by its shortened name would shorten it again. */}
      <span
        ref={whole}
        aria-hidden="true"
        data-whole={`${gameName}#${tagLine}`}
        className="block h-0 invisible after:content-[attr(data-whole)]"
      />
    </span>
  );
}
