import { describe, expect, it, vi } from "vitest";

import { shownByStore } from "./shownByStore";

describe("shownByStore", () => {
  it("answers true for an action that goes through and leaves no trace", async () => {
    const debug = vi.spyOn(console, "debug").mockImplementation(() => {});
    await expect(shownByStore(() => Promise.resolve(7))).resolves.toBe(true);
    await expect(shownByStore(() => undefined)).resolves.toBe(true);
    expect(debug).not.toHaveBeenCalled();
  });

  const failure = new Error("加载对话详情失败");
  it.each<[string, () => unknown]>([
    ["rejects", () => Promise.reject(failure)],
    [
      "refuses at once",
      () => {
        throw failure;
      },
    ],
  ])("answers false for an action that %s, its failure left as a trace, never a warning", async (_name, action) => {
    const debug = vi.spyOn(console, "debug").mockImplementation(() => {});
    const warn = vi.spyOn(console, "warn");
    const error = vi.spyOn(console, "error");
    await expect(shownByStore(action)).resolves.toBe(false);
    expect(debug).toHaveBeenCalledTimes(1);
    expect(debug.mock.calls[0]).toContain(failure);
    expect(warn).not.toHaveBeenCalled();
    expect(error).not.toHaveBeenCalled();
  });
});
