import { describe, expect, it } from "vitest";

import { NOT_REQUIRED, REQUIRED } from "./testing/fakeUpdates";
import { DISABLED_UPDATE_SNAPSHOT, downloadPercent, updateMenuLabel, type UpdateSnapshot } from "./updateSnapshot";

const snapshot = (changes: Partial<UpdateSnapshot>): UpdateSnapshot => ({ ...DISABLED_UPDATE_SNAPSHOT, ...changes });

describe("updateMenuLabel", () => {
  it.each([
    [{}, "检查更新"],
    [{ version: "0.1.49" }, "有新版本"],
    [{ required: NOT_REQUIRED, version: "0.1.49" }, "有新版本"],
    [{ required: NOT_REQUIRED }, "检查更新"],
    [{ required: REQUIRED }, "需要更新"],
    [{ required: REQUIRED, version: "0.2.0" }, "需要更新"],
  ])("%j -> %s", (changes, label) => {
    expect(updateMenuLabel(snapshot(changes))).toBe(label);
  });
});

describe("downloadPercent", () => {
  it.each([
    [0, 1000, 0],
    [5, 1000, 1],
    [4, 1000, 0],
    [999, 1000, 100],
    [1500, 1000, 100],
    [10, null, null],
    [10, 0, null],
  ])("%d of %s -> %s", (receivedBytes, totalBytes, percent) => {
    expect(downloadPercent({ receivedBytes, totalBytes })).toBe(percent);
  });
});
