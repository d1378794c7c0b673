import { useLayoutEffect, useRef, useState } from 'react';

export interface RiotIdTextProps {
  gameName: string;
  tagLine: string;
  tagClassName?: string;
}

/**
 * A Riot ID on one line of its own: when it cannot fit, the name is shortened and the tag stays
 * whole, since a name is not read without it. Both stay in one line of text (what is copied or
 * read out is "name#tag"): the name's room is the line less the tag's measured width.
 */
export function RiotIdText({ gameName, tagLine, tagClassName = 'text-faint' }: RiotIdTextProps) {
  const tag = useRef<HTMLSpanElement>(null);
  const [tagWidth, setTagWidth] = useState(0);
  useLayoutEffect(() => {
    const element = tag.current;
    if (element === null) return;
    const measure = () => setTagWidth(element.getBoundingClientRect().width);
    measure();
    // The web fonts can arrive after the first layout and widen the tag.
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return (
    // Read out as one word, as it is copied: from its two boxes a screen reader would hear "name #tag".
    <span className="block whitespace-nowrap overflow-x-clip" aria-label={`${gameName}#${tagLine}`}>
      {/* Cut sideways only: accents on capitals reach above the line and stay drawn. */}
      <span
        className="inline-block align-bottom overflow-x-clip text-ellipsis"
        style={{ maxWidth: `calc(100% - ${tagWidth}px)` }}
      >
        {gameName}
      </span>
      <span ref={tag} className={`inline-block align-bottom ${tagClassName}`}>
        #{tagLine}
      </span>
    </span>
  );
}
