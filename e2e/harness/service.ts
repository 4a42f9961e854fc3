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
