import { describe, expect, it } from "vitest";

import { formatLongTime, formatShortTime } from "../../ui/timeFormats";
import { formatPoints, formatTokens } from "./accountFormats";

describe("account formats", () => {
  it.each([
    [12.5, "12.50"],
    [1.005, "1.01"],
    [-1.005, "-1.01"],
    [2.675, "2.68"],
    [0.004, "0.00"],
    [-0.004, "0.00"],
    ["36.5", "36.50"],
    [null, "—"],
    [undefined, "—"],
    ["", "—"],
    ["abc", "—"],
    [1e12, "1000000000000.00"],
    [1e308, "—"],
    ["1e308", "—"],
    [-1e308, "—"],
    [Infinity, "—"],
  ])("points %j read %s", (value, text) => {
    expect(formatPoints(value)).toBe(text);
  });

  it("shows times in Asia/Shanghai, absent as a dash and other texts as they are", () => {
    expect(formatShortTime("2025-03-05T06:07:00.000Z")).toBe("03/05 14:07");
    expect(formatLongTime("2025-03-05T06:07:00Z")).toBe("2025/03/05 14:07");
    expect(formatShortTime("2025-12-31T16:30:00.000Z")).toBe("01/01 00:30");
    expect(formatShortTime("")).toBe("-");
    expect(formatShortTime(undefined)).toBe("-");
    expect(formatLongTime("yesterday")).toBe("yesterday");
    expect(formatTokens(1234567)).toBe("1,234,567");
  });
});
