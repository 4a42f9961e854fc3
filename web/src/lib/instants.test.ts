import { describe, expect, it } from "vitest";
import { compareInstants } from "./instants";

describe("compareInstants", () => {
  it.each([
    ["2026-01-01T00:00:08Z", "2026-01-01T00:00:08.500Z", -1],
    ["2026-01-01T08:00:00+08:00", "2026-01-01T00:00:00Z", 0],
    ["2026-01-01T09:00:00+08:00", "2026-01-01T00:30:00Z", 1],
    ["2026-01-02T00:00:00.000Z", "2026-01-01T23:59:59.999Z", 1],
    // Unreadable texts fall back to text order rather than a wrong instant.
    ["not a time", "2026-01-01T00:00:00Z", 1],
    ["abc", "abd", -1],
  ])("%s against %s", (a, b, sign) => {
    expect(Math.sign(compareInstants(a, b))).toBe(sign);
  });
});
