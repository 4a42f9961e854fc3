import { serviceOrigin } from "./paths";

/** A POST to the stand-in's test-only control API (see devservice/README.md). */
export async function control(path: string, body: unknown = {}): Promise<void> {
  const response = await fetch(`${serviceOrigin}/__control/${path}`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(body),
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
