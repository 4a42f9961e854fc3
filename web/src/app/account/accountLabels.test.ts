import { describe, expect, it } from "vitest";

import { avatarLetter, platformBalanceText } from "./accountLabels";

describe("platformBalanceText", () => {
  it.each([
    [undefined, "—"],
    [null, "—"],
    [{}, "—"],
    [{ platform_balance: { balance: 12.5 } }, "12.50"],
    [{ platform_balance: { balance: "100" } }, "100.00"],
    [{ platform_balance: { balance: 0.125 } }, "0.13"],
    [{ platform_balance: { balance: -0.125 } }, "-0.13"],
    [{ platform_balance: null, wallet: { balance: 36.5 } }, "36.50"],
    [{ platform_balance: { balance: "abc" } }, "—"],
    [{ platform_balance: { balance: " " } }, "—"],
  ])("%j shows %s", (overview, text) => {
    expect(platformBalanceText(overview)).toBe(text);
  });
});

describe("avatarLetter", () => {
  it.each([
    ["demo", "D"],
    ["张三", "张"],
    ["", ""],
    ["𝒶bc", "𝒶"],
  ])("%j gives %j", (name, letter) => {
    expect(avatarLetter(name)).toBe(letter);
  });
});
