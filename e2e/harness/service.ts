import { serviceOrigin } from "./paths";

/**
 * True for a call that went out on a kept-alive connection the stand-in closed as idle at that moment: it
 * never reached the stand-in. The test process misses its own idle timer when it was busy for seconds
 * (decoding a screenshot, on a loaded machine), so it picks a connection the stand-in is just closing.
 */
function lostOnIdleConnection(error: unknown): boolean {
  const cause = (error as { cause?: { code?: unknown; message?: unknown } } | null)?.cause;
  return cause?.code === "UND_ERR_SOCKET" && cause.message === "other side closed";
}

/** A POST to the stand-in's test-only control API (see devservice/README.md). */
export async function control(path: string, body: unknown = {}): Promise<void> {
  const post = () =>
    fetch(`${serviceOrigin}/__control/${path}`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify(body),
    });
  const response = await post().catch((error: unknown) => {
    if (lostOnIdleConnection(error)) return post();
    throw error;
  });
  if (!response.ok) throw new Error(`control ${path}: ${response.status}`);
}

/** How many access tokens the stand-in still accepts. */
export async function activeTokens(): Promise<number> {
  return ((await (await fetch(`${serviceOrigin}/__control/state`)).json()) as { activeTokens: number }).activeTokens;
}

export interface Receipt {
  method: string;
  path: string;
  /** The client's end of the connection the request came on. */
  port: number;
  /** The names of the cookies the call carried. */
  cookies: string[];
  /** Calls to the same path the stand-in was serving when this one arrived, itself included. */
  concurrent: number;
  /** The client closed the connection before the whole answer was written. */
  abandoned: boolean;
}

/** Every service call the stand-in received since its last reset, in order. */
export async function receipts(): Promise<Receipt[]> {
  return ((await (await fetch(`${serviceOrigin}/__control/receipts`)).json()) as { receipts: Receipt[] }).receipts;
}
