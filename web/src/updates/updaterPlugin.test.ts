// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";

import type { Channel } from "../desktop/bridge";
import { installFakeBridge, type FakeHandler } from "../test/fakeBridge";
import { checkForUpdate, parseDownloadEvent, type UpdateDownloadEvent } from "./updaterPlugin";

const offer = {
  rid: 11,
  currentVersion: "0.1.48",
  version: "0.1.100",
  date: "2025-03-01T08:00:00Z",
  body: "修复下载问题",
  rawJson: { version: "0.1.100" },
};

describe("the updater plugin port", () => {
  let bridge: ReturnType<typeof installFakeBridge> | undefined;
  afterEach(() => bridge?.uninstall());

  function install(handlers: Record<string, FakeHandler>) {
    bridge = installFakeBridge({ "plugin:resources|close": () => null, ...handlers });
    return bridge;
  }

  const commands = () => bridge!.calls.map(({ cmd, payload }) => [cmd, payload]);

  it("answers null when the running version is current", async () => {
    install({ "plugin:updater|check": () => null });
    expect(await checkForUpdate(15_000)).toBeNull();
    expect(commands()).toEqual([["plugin:updater|check", { timeout: 15_000 }]]);
  });

  it("downloads with progress on a channel, installs with both handles and closes the bytes before the update", async () => {
    const fake = install({
      "plugin:updater|check": () => offer,
      "plugin:updater|download": (payload) => {
        const { onEvent, rid } = payload as { onEvent: Channel; rid: number };
        expect(rid).toBe(11);
        expect(JSON.parse(JSON.stringify(payload))).toEqual({ onEvent: { $channel: onEvent.id }, rid: 11 });
        fake.push(onEvent.id, { event: "Started", data: { contentLength: 2048 } });
        fake.push(onEvent.id, { event: "Progress", data: { chunkLength: 1024 } });
        fake.push(onEvent.id, { event: "Progress", data: { chunkLength: "many" } });
        fake.push(onEvent.id, { event: "Progress", data: { chunkLength: 1024 } });
        fake.push(onEvent.id, { event: "Finished" });
        return 12;
      },
      "plugin:updater|install": () => null,
    });
    const update = (await checkForUpdate(15_000))!;
    expect(update).toMatchObject(offer);
    const events: UpdateDownloadEvent[] = [];
    await update.download((event) => events.push(event));
    expect(events).toEqual([
      { event: "Started", data: { contentLength: 2048 } },
      { event: "Progress", data: { chunkLength: 1024 } },
      { event: "Progress", data: { chunkLength: 1024 } },
      { event: "Finished" },
    ]);
    await update.install();
    await update.close();
    await update.close();
    expect(commands().slice(2)).toEqual([
      ["plugin:updater|install", { updateRid: 11, bytesRid: 12 }],
      ["plugin:resources|close", { rid: 12 }],
      ["plugin:resources|close", { rid: 11 }],
    ]);
  });

  it("keeps the update usable after a failed download and refuses to install without a package", async () => {
    let attempts = 0;
    install({
      "plugin:updater|check": () => offer,
      "plugin:updater|download": () => {
        attempts += 1;
        if (attempts === 1) throw "signature verification failed";
        return 13;
      },
      "plugin:updater|install": () => null,
    });
    const update = (await checkForUpdate(15_000))!;
    await expect(update.download(() => {})).rejects.toBe("signature verification failed");
    await expect(update.install()).rejects.toThrow();
    await update.download(() => {});
    await update.install();
    expect(commands().at(-1)).toEqual(["plugin:updater|install", { updateRid: 11, bytesRid: 13 }]);
  });

  it("an answer without a usable handle fails the check and releases what it can", async () => {
    install({ "plugin:updater|check": () => ({ rid: 5, version: 3 }) });
    await expect(checkForUpdate(15_000)).rejects.toThrow("更新信息格式无效");
    expect(commands().at(-1)).toEqual(["plugin:resources|close", { rid: 5 }]);
  });
});

describe("parseDownloadEvent", () => {
  it.each([
    [
      { event: "Started", data: { contentLength: 10 } },
      { event: "Started", data: { contentLength: 10 } },
    ],
    [
      { event: "Started", data: { contentLength: null } },
      { event: "Started", data: { contentLength: null } },
    ],
    [
      { event: "Started", data: {} },
      { event: "Started", data: { contentLength: null } },
    ],
    [
      { event: "Progress", data: { chunkLength: 0 } },
      { event: "Progress", data: { chunkLength: 0 } },
    ],
    [{ event: "Progress", data: { chunkLength: -1 } }, null],
    [{ event: "Progress" }, null],
    [{ event: "Finished" }, { event: "Finished" }],
    [{ event: "Paused" }, null],
    ["Finished", null],
    [null, null],
  ])("%j -> %j", (message, expected) => {
    expect(parseDownloadEvent(message)).toEqual(expected);
  });
});
