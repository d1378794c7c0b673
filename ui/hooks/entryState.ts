import { useEffect, useLayoutEffect, useState, type Dispatch, type RefObject, type SetStateAction } from 'react';
import { useLocation, useNavigationType } from 'react-router';

// What each history entry of this window had on screen, by the entry's key: Back and Forward find
// it again, a new visit starts afresh.
const values = new Map<string, unknown>();
const scrolls = new Map<string, number>();
const SETTLE_MS = 1000;

/** `useState` whose value stays with the history entry it was set on. */
export function useEntryState<T>(name: string, initial: T): [T, Dispatch<SetStateAction<T>>] {
  const { key } = useLocation();
  const id = `${key}\n${name}`;
  const [value, setValue] = useState<T>(() => (values.has(id) ? (values.get(id) as T) : initial));
  useEffect(() => {
    values.set(id, value);
  }, [id, value]);
  return [value, setValue];
}

/**
 * Back and Forward return to the entry's scroll position. The page's data comes after the page,
 * so the window scrolls there once the document is tall enough; the user's own scrolling first
 * ends the wait. `frame` is the element that grows with the page.
 */
export function useScrollRestoration(frame: RefObject<HTMLElement | null>) {
  const { key } = useLocation();
  const type = useNavigationType();

  useEffect(() => {
    window.history.scrollRestoration = 'manual';
  }, []);

  useLayoutEffect(() => {
    const target = type === 'POP' ? scrolls.get(key) : undefined;
    const root = document.documentElement;
    // Parts that come late can still move the page once it is there: it holds the position a
    // moment longer.
    const resized = target !== undefined && frame.current !== null ? new ResizeObserver(() => restore()) : null;
    let settle: ReturnType<typeof setTimeout> | undefined;
    const restore = () => {
      if (resized === null || target === undefined || root.scrollHeight - window.innerHeight < target) return;
      window.scrollTo(0, target);
      clearTimeout(settle);
      settle = setTimeout(stop, SETTLE_MS);
    };
    let waiting = resized !== null;
    const stop = () => {
      waiting = false;
      clearTimeout(settle);
      resized?.disconnect();
    };
    // Scroll events that follow the entry's change of content are not the user's position.
    const save = () => {
      if (!waiting) scrolls.set(key, window.scrollY);
    };
    if (resized !== null && frame.current !== null) {
      resized.observe(frame.current);
      restore();
    }
    const USER_INPUT = ['wheel', 'keydown', 'pointerdown', 'touchstart'] as const;
    // Also just before a click or a key acts: a scroll in the same frame has not told its event yet.
    const SAVE_ON = ['scroll', 'click', 'keydown'] as const;
    for (const name of SAVE_ON) window.addEventListener(name, save, { capture: true, passive: true });
    for (const name of USER_INPUT) window.addEventListener(name, stop, { passive: true });
    return () => {
      stop();
      for (const name of SAVE_ON) window.removeEventListener(name, save, { capture: true });
      for (const name of USER_INPUT) window.removeEventListener(name, stop);
    };
  }, [key, type, frame]);
}
