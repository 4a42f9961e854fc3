import { afterEach, describe, expect, it, vi } from "vitest";

const ZONE_BEFORE = process.env.TZ;

/** The module as a computer in `zone` loads it: its formatters take the zone they are built in. */
async function loadIn(zone: string) {
  process.env.TZ = zone;
  vi.resetModules();
  return import("./timeFormats");
}

afterEach(() => {
  if (ZONE_BEFORE === undefined) delete process.env.TZ;
  else process.env.TZ = ZONE_BEFORE;
  vi.resetModules();
});

describe("the times the user sees, on computers in different zones", () => {
  // One instant: 15 December 2026, 04:06 UTC, which is 12:06 in Shanghai.
  const INSTANT = "2026-12-15T04:06:00Z";

  it.each<[string, string, string]>([
    ["UTC", "2026/12/15 04:06", "12/15"],
    ["Asia/Shanghai", "2026/12/15 12:06", "12/15"],
    ["America/Los_Angeles", "2026/12/14 20:06", "12/14"],
    ["Europe/Berlin", "2026/12/15 05:06", "12/15"],
    ["Asia/Kolkata", "2026/12/15 09:36", "12/15"],
    ["Pacific/Kiritimati", "2026/12/15 18:06", "12/15"],
  ])(
    "in %s the file shelf and the sidebar follow the computer, the account screens Shanghai",
    async (zone, file, day) => {
      const times = await loadIn(zone);
      expect(times.formatFileTime(INSTANT)).toBe(file);
      expect(times.formatConversationDate(INSTANT)).toBe(day);
      expect(times.formatShortTime(INSTANT)).toBe("12/15 12:06");
      expect(times.formatLongTime(INSTANT)).toBe("2026/12/15 12:06");
    },
  );

  it.each<[string, string, string]>([
    ["absent", "", "-"],
    ["not a date-time", "昨天", "昨天"],
  ])("a value %s reads the same in every zone", async (_case, value, shown) => {
    for (const zone of ["UTC", "America/Los_Angeles", "Asia/Shanghai"]) {
      const times = await loadIn(zone);
      expect(times.formatShortTime(value)).toBe(shown);
      expect(times.formatLongTime(value)).toBe(shown);
      expect(times.formatFileTime(value)).toBe("");
    }
  });
});
