import { expect } from "vitest";

/** The signal a request went out with aborts when (and only when) the caller's controller does. */
export function expectFollows(sent: AbortSignal | null | undefined, caller: AbortController): void {
  expect(sent).toBeInstanceOf(AbortSignal);
  expect(sent!.aborted).toBe(false);
  caller.abort();
  expect(sent!.aborted).toBe(true);
}
