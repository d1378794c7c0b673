// The one place that knows how the page talks to the native side. Browser tests put a stand-in
// for `window.webkit.messageHandlers.ipc` in place before the bundle loads.

type Envelope = { ok: true; value: unknown } | { ok: false; error: unknown };

interface IpcHandler {
  postMessage(text: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { ipc?: IpcHandler } };
    __pelorinEmit?: (eventName: string, payload: unknown) => void;
  }
}

/** Resolves with the command's result or rejects with its error text (a string, never an Error). */
export async function invoke<T>(cmd: string, args: Record<string, unknown>): Promise<T> {
  const ipc = window.webkit?.messageHandlers?.ipc;
  if (!ipc) throw 'native bridge unavailable';
  let reply: unknown;
  try {
    reply = await ipc.postMessage(JSON.stringify({ cmd, args }));
  } catch (err) {
    throw errorText(err);
  }
  let envelope: Envelope;
  try {
    envelope = JSON.parse(String(reply)) as Envelope;
  } catch {
    throw `invalid reply to ${cmd}`;
  }
  if (envelope.ok) return envelope.value as T;
  throw errorText(envelope.error);
}

function errorText(err: unknown): string {
  if (typeof err === 'string') return err;
  if (err instanceof Error) return err.message;
  return String(err);
}

export type EventHandler<T> = (payload: T) => void;

const subscribers = new Map<string, Set<EventHandler<unknown>>>();

/** Subscribes to a native event; the returned function ends the subscription. */
export function listen<T>(eventName: string, handler: EventHandler<T>): () => void {
  let set = subscribers.get(eventName);
  if (!set) {
    set = new Set();
    subscribers.set(eventName, set);
  }
  // Wrapped so that the same handler subscribed twice is two subscriptions.
  const entry: EventHandler<unknown> = (payload) => handler(payload as T);
  set.add(entry);
  return () => {
    set.delete(entry);
  };
}

function emit(eventName: string, payload: unknown): void {
  const set = subscribers.get(eventName);
  if (!set) return;
  // A copy, so that a handler that unsubscribes does not disturb this delivery.
  for (const handler of [...set]) {
    try {
      handler(payload);
    } catch (err) {
      console.error(`handler of ${eventName} failed`, err);
    }
  }
}

window.__pelorinEmit = emit;
