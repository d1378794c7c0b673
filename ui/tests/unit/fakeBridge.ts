// A stand-in for the native side speaking the real wire form: JSON text in, envelope text out.

export interface Call {
  cmd: string;
  args: Record<string, unknown>;
}

export type Answer = (cmd: string, args: Record<string, unknown>) => unknown;

export function installBridge(answer: Answer = () => null): Call[] {
  const calls: Call[] = [];
  window.webkit = {
    messageHandlers: {
      ipc: {
        async postMessage(text: string) {
          const call = JSON.parse(text) as Call;
          calls.push(call);
          try {
            const value = await answer(call.cmd, call.args);
            return JSON.stringify({ ok: true, value: value ?? null });
          } catch (err) {
            return JSON.stringify({ ok: false, error: String(err) });
          }
        },
      },
    },
  };
  return calls;
}

export function emit(eventName: string, payload: unknown): void {
  window.__pelorinEmit?.(eventName, payload);
}

/** A promise with its settle functions, for answers the test releases itself. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
