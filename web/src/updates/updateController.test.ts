import { describe, expect, it, vi } from "vitest";

import { deferred } from "../test/deferred";
import { INSTALLING_REFUSAL_TEXT } from "./updateBlockerTexts";
import { UpdateController } from "./updateController";
import { fakePorts, fakeUpdate, NOT_REQUIRED, REQUIRED, settle } from "./testing/fakeUpdates";
import type { UpdateHandle } from "./updaterPlugin";

/** A controller that has found `update` and is in phase "available". */
async function withOffer(update = fakeUpdate()) {
  const ports = fakePorts({ check: async () => update });
  const controller = new UpdateController(ports);
  await controller.start();
  expect(controller.getSnapshot().phase).toBe("available");
  return { controller, ports, update };
}

/** A controller whose offered update has been downloaded and verified. */
async function withReady(update = fakeUpdate()) {
  const context = await withOffer(update);
  await context.controller.download();
  expect(context.controller.getSnapshot().phase).toBe("ready");
  return context;
}

describe("start and check", () => {
  it.each([
    {
      name: "an offered update",
      check: async () => fakeUpdate({ version: "0.1.100", currentVersion: "0.1.48", body: "新功能\n修复" }),
      expected: {
        phase: "available",
        version: "0.1.100",
        currentVersion: "0.1.48",
        notes: "新功能\n修复",
        notice: true,
        issue: null,
      },
    },
    {
      name: "an update without notes",
      check: async () => fakeUpdate({ body: null }),
      expected: { phase: "available", notes: "" },
    },
    {
      name: "no newer version",
      check: async () => null,
      expected: { phase: "current", version: null, currentVersion: "0.1.48", notice: false, issue: null },
    },
    {
      name: "a failed check (plugin text)",
      check: async (): Promise<UpdateHandle | null> => Promise.reject("error sending request"),
      expected: { phase: "idle", issue: "检查更新失败：网络请求失败，请检查网络后重试。", notice: true },
    },
    {
      name: "a failed check (error)",
      check: async (): Promise<UpdateHandle | null> => Promise.reject(new Error("manifest is not valid")),
      expected: { phase: "idle", issue: "检查更新失败：manifest is not valid", notice: true },
    },
  ])("start reads the version and checks once: $name", async ({ check, expected }) => {
    const ports = fakePorts({ check });
    const controller = new UpdateController(ports);
    await controller.start();
    await controller.start();
    expect(ports.getVersion).toHaveBeenCalledTimes(1);
    expect(ports.check).toHaveBeenCalledTimes(1);
    expect(controller.getSnapshot()).toMatchObject({ enabled: true, ...expected });
  });

  it("publishes checking with every offer field reset while the updater is asked", async () => {
    const { controller, ports, update } = await withOffer();
    update.download.mockImplementationOnce(async (onEvent) => {
      onEvent({ event: "Started", data: { contentLength: 10 } });
      onEvent({ event: "Progress", data: { chunkLength: 4 } });
      throw "broken pipe";
    });
    await controller.download();
    const pending = deferred<UpdateHandle | null>();
    ports.check.mockImplementation(() => pending.promise);
    void controller.check();
    expect(controller.getSnapshot()).toMatchObject({
      phase: "checking",
      issue: null,
      notice: false,
      version: null,
      notes: "",
      receivedBytes: 0,
      totalBytes: null,
    });
    pending.resolve(null);
    await settle();
    expect(controller.getSnapshot().phase).toBe("current");
  });

  it("a version read failure is an issue, and the check still runs", async () => {
    const ports = fakePorts({ enabled: false, getVersion: async () => Promise.reject("no app") });
    const controller = new UpdateController(ports);
    await controller.start();
    expect(controller.getSnapshot()).toMatchObject({ currentVersion: null, issue: "应用版本读取失败：no app" });

    const enabled = fakePorts({ getVersion: async () => Promise.reject("no app") });
    await new UpdateController(enabled).start();
    expect(enabled.check).toHaveBeenCalledTimes(1);
  });

  it("when updates are off it reads the version only: no policy request, no check", async () => {
    const ports = fakePorts({ enabled: false });
    const controller = new UpdateController(ports);
    await controller.start();
    await controller.check();
    await controller.refreshPolicy();
    expect(ports.getVersion).toHaveBeenCalledTimes(1);
    expect(ports.policy).not.toHaveBeenCalled();
    expect(ports.check).not.toHaveBeenCalled();
    expect(controller.getSnapshot()).toMatchObject({ enabled: false, phase: "idle", currentVersion: "0.1.48" });
  });

  it("ignores a check while another runs, while downloading and when ready", async () => {
    const pending = deferred<UpdateHandle | null>();
    const ports = fakePorts({ check: () => pending.promise });
    const controller = new UpdateController(ports);
    void controller.start();
    await settle();
    await controller.check();
    expect(ports.check).toHaveBeenCalledTimes(1);
    const update = fakeUpdate();
    pending.resolve(update);
    await settle();

    const download = deferred<void>();
    update.download.mockImplementationOnce(() => download.promise);
    void controller.download();
    await controller.check();
    download.resolve();
    await settle();
    expect(controller.getSnapshot().phase).toBe("ready");
    await controller.check();
    expect(ports.check).toHaveBeenCalledTimes(1);
  });

  it("a new check from an offer closes the old handle before asking again and keeps the new one", async () => {
    const first = fakeUpdate({ rid: 1, version: "0.1.49" });
    const second = fakeUpdate({ rid: 2, version: "0.1.50" });
    const order: string[] = [];
    first.close.mockImplementation(async () => void order.push("close 1"));
    const { controller, ports } = await withOffer(first);
    ports.check.mockImplementation(async () => {
      order.push("check");
      return second;
    });
    await controller.check();
    expect(order).toEqual(["close 1", "check"]);
    expect(controller.getSnapshot()).toMatchObject({ phase: "available", version: "0.1.50" });
    await controller.download();
    expect(second.download).toHaveBeenCalledTimes(1);
    expect(first.download).not.toHaveBeenCalled();
    expect(second.close).not.toHaveBeenCalled();
  });

  it("a failing close of the old handle does not fail the new check", async () => {
    const first = fakeUpdate({ rid: 1 });
    first.close.mockRejectedValue("unknown resource id");
    const { controller, ports } = await withOffer(first);
    ports.check.mockResolvedValue(null);
    await controller.check();
    expect(controller.getSnapshot()).toMatchObject({ phase: "current", issue: null });
  });
});

describe("download", () => {
  it("counts progress against a known size and is ready once verified", async () => {
    const { controller, update } = await withOffer();
    const download = deferred<void>();
    update.download.mockImplementationOnce(() => download.promise);
    void controller.download();
    expect(controller.getSnapshot()).toMatchObject({
      phase: "downloading",
      notice: false,
      receivedBytes: 0,
      totalBytes: null,
    });
    const onEvent = update.download.mock.calls[0]![0];
    onEvent({ event: "Started", data: { contentLength: 1000 } });
    onEvent({ event: "Progress", data: { chunkLength: 300 } });
    onEvent({ event: "Progress", data: { chunkLength: 200 } });
    expect(controller.getSnapshot()).toMatchObject({ receivedBytes: 500, totalBytes: 1000 });
    onEvent({ event: "Finished" });
    download.resolve();
    await settle();
    expect(controller.getSnapshot()).toMatchObject({ phase: "ready", notice: true, issue: null });
  });

  it("keeps the size unknown when the shell announces none", async () => {
    const { controller, update } = await withOffer();
    update.download.mockImplementationOnce(async (onEvent) => {
      onEvent({ event: "Started", data: { contentLength: null } });
      onEvent({ event: "Progress", data: { chunkLength: 64 } });
      expect(controller.getSnapshot()).toMatchObject({ receivedBytes: 64, totalBytes: null });
    });
    await controller.download();
    expect(update.download).toHaveBeenCalledTimes(1);
  });

  it("a failed download or verification returns to the offer with the handle kept, and late progress is dropped", async () => {
    const { controller, update } = await withOffer();
    update.download.mockRejectedValueOnce("signature verification failed");
    await controller.download();
    expect(controller.getSnapshot()).toMatchObject({
      phase: "available",
      issue: "下载或校验更新失败：signature verification failed",
      notice: true,
      version: "0.1.49",
    });
    const lateProgress = update.download.mock.calls[0]![0];
    lateProgress({ event: "Progress", data: { chunkLength: 10 } });
    expect(controller.getSnapshot().receivedBytes).toBe(0);
    expect(update.close).not.toHaveBeenCalled();

    await controller.download();
    expect(update.download).toHaveBeenCalledTimes(2);
    expect(controller.getSnapshot()).toMatchObject({ phase: "ready", issue: null });
  });

  it("does nothing without an offer", async () => {
    const ports = fakePorts();
    const controller = new UpdateController(ports);
    await controller.start();
    await controller.download();
    expect(controller.getSnapshot().phase).toBe("current");
  });
});

describe("install", () => {
  it("is refused while a blocker stands and the phase stays ready", async () => {
    const { controller, update } = await withReady();
    const release = controller.registerBlocker(() => "需求确认中有尚未提交的回答或选项");
    await controller.install();
    expect(update.install).not.toHaveBeenCalled();
    expect(controller.getSnapshot()).toMatchObject({
      phase: "ready",
      issue: "安装已延期，请先处理下方未完成内容，再点击安装。",
      blockers: ["需求确认中有尚未提交的回答或选项"],
    });
    release();
    await controller.install();
    expect(update.install).toHaveBeenCalledTimes(1);
    expect(controller.getSnapshot()).toMatchObject({ phase: "installing", issue: null, notice: false });
  });

  it("re-reads blockers at install time, so work begun after the download still holds it", async () => {
    let open = false;
    const { controller, update } = await withReady();
    controller.registerBlocker(() => (open ? "学校修改尚未保存" : null));
    open = true;
    await controller.install();
    expect(update.install).not.toHaveBeenCalled();
    expect(controller.getSnapshot().blockers).toEqual(["学校修改尚未保存"]);
  });

  it("a failed start of the installer returns to ready with the reason", async () => {
    const { controller, update } = await withReady();
    controller.postpone();
    update.install.mockRejectedValueOnce("installer could not be written");
    await controller.install();
    expect(controller.getSnapshot()).toMatchObject({
      phase: "ready",
      issue: "安装未启动：installer could not be written",
      notice: true,
    });
  });

  it("refuses local operations while installing and allows them again after a failure", async () => {
    const { controller, update } = await withReady();
    const installing = deferred<void>();
    update.install.mockImplementationOnce(() => installing.promise);
    void controller.install();
    expect(() => controller.beginLocalOperation("会话名称正在保存")).toThrow(INSTALLING_REFUSAL_TEXT);
    expect(controller.getSnapshot().blockers).toEqual([]);
    installing.reject("spawn failed");
    await settle();
    const end = controller.beginLocalOperation("会话名称正在保存");
    expect(controller.getSnapshot().blockers).toEqual(["会话名称正在保存"]);
    end();
    expect(controller.getSnapshot().blockers).toEqual([]);
  });

  it("does nothing before the package is ready", async () => {
    const { controller, update } = await withOffer();
    await controller.install();
    expect(update.install).not.toHaveBeenCalled();
    expect(controller.getSnapshot().phase).toBe("available");
  });
});

describe("notice", () => {
  it("postpone hides it until the next result raises it again", async () => {
    const { controller } = await withOffer();
    controller.postpone();
    expect(controller.getSnapshot().notice).toBe(false);

    await controller.download();
    expect(controller.getSnapshot().notice).toBe(true);
    controller.postpone();

    const other = await withOffer(fakeUpdate());
    other.controller.postpone();
    other.update.download.mockRejectedValueOnce("timeout");
    await other.controller.download();
    expect(other.controller.getSnapshot().notice).toBe(true);

    other.controller.postpone();
    other.ports.check.mockRejectedValueOnce("offline");
    await other.controller.check();
    expect(other.controller.getSnapshot()).toMatchObject({ notice: true, phase: "idle" });
  });

  it("finding no update raises nothing", async () => {
    const controller = new UpdateController(fakePorts());
    await controller.start();
    expect(controller.getSnapshot().notice).toBe(false);
  });
});

describe("policy", () => {
  it("is asked with every check, beside the updater", async () => {
    const policy = deferred<typeof REQUIRED>();
    const ports = fakePorts({ policy: () => policy.promise });
    const controller = new UpdateController(ports);
    await controller.start();
    expect(ports.policy).toHaveBeenCalledTimes(1);
    expect(controller.getSnapshot().phase).toBe("current");
    expect(controller.getSnapshot()).not.toHaveProperty("required");
    policy.resolve(REQUIRED);
    await settle();
    expect(controller.getSnapshot()).toMatchObject({ required: REQUIRED, policyIssue: null, phase: "current" });
  });

  it("a failure is a policy issue that leaves the check alone, and a later success clears it", async () => {
    const update = fakeUpdate();
    const ports = fakePorts({
      policy: async () => Promise.reject(new Error("HTTP 503")),
      check: async () => update,
    });
    const controller = new UpdateController(ports);
    await controller.start();
    await settle();
    expect(controller.getSnapshot()).toMatchObject({
      policyIssue: "版本策略检查失败：HTTP 503",
      phase: "available",
      issue: null,
    });
    ports.policy.mockRejectedValueOnce(new Error("版本策略格式无效"));
    await controller.refreshPolicy();
    expect(controller.getSnapshot().policyIssue).toBe("版本策略检查失败：版本策略格式无效");
    ports.policy.mockResolvedValueOnce(NOT_REQUIRED);
    await controller.refreshPolicy();
    expect(controller.getSnapshot()).toMatchObject({ policyIssue: null, required: NOT_REQUIRED });
  });

  it("a policy delivered by a 426 answer stands without a check and clears an earlier policy issue", async () => {
    const ports = fakePorts({ policy: async () => Promise.reject(new Error("HTTP 502")) });
    const controller = new UpdateController(ports);
    await controller.start();
    await settle();
    const { setPolicy } = controller;
    setPolicy(REQUIRED);
    expect(controller.getSnapshot()).toMatchObject({ required: REQUIRED, policyIssue: null });
    expect(ports.check).toHaveBeenCalledTimes(1);
  });
});

describe("policy answers out of order", () => {
  it.each([
    ["an older answer", NOT_REQUIRED],
    ["an older failure", new Error("HTTP 502")],
  ])("%s that comes back after a 426 answer's policy leaves the required policy standing", async (_name, late) => {
    const answer = deferred<typeof REQUIRED>();
    const ports = fakePorts({ policy: () => answer.promise });
    const controller = new UpdateController(ports);
    const refreshing = controller.refreshPolicy();
    controller.setPolicy(REQUIRED);
    if (late instanceof Error) answer.reject(late);
    else answer.resolve(late);
    await refreshing;
    expect(controller.getSnapshot()).toMatchObject({ required: REQUIRED, policyIssue: null });
  });
});

describe("blockers", () => {
  it("keep one entry per text in registration order, and releasing one keeps the text another holds", () => {
    const controller = new UpdateController(fakePorts());
    const releaseA = controller.registerBlocker(() => "文件正在上传");
    const releaseB = controller.registerBlocker(() => "学校修改尚未保存");
    const releaseC = controller.registerBlocker(() => "文件正在上传");
    controller.registerBlocker(() => "");
    controller.registerBlocker(() => null);
    expect(controller.getSnapshot().blockers).toEqual(["文件正在上传", "学校修改尚未保存"]);
    releaseA();
    releaseA();
    expect(controller.getSnapshot().blockers).toEqual(["学校修改尚未保存", "文件正在上传"]);
    releaseC();
    releaseB();
    expect(controller.getSnapshot().blockers).toEqual([]);
  });

  it("the same function registered twice needs both releases", () => {
    const controller = new UpdateController(fakePorts());
    const blocker = () => "提现备注尚未提交";
    const first = controller.registerBlocker(blocker);
    const second = controller.registerBlocker(blocker);
    first();
    expect(controller.getSnapshot().blockers).toEqual(["提现备注尚未提交"]);
    second();
    expect(controller.getSnapshot().blockers).toEqual([]);
  });

  it("refreshing publishes only when the list changed", () => {
    const controller = new UpdateController(fakePorts());
    let text: string | null = null;
    controller.registerBlocker(() => text);
    const listener = vi.fn();
    controller.subscribe(listener);
    const before = controller.getSnapshot();
    expect(controller.refreshBlockers()).toEqual([]);
    expect(listener).not.toHaveBeenCalled();
    expect(controller.getSnapshot()).toBe(before);
    text = "请先完成或关闭微信操作窗口";
    expect(controller.refreshBlockers()).toEqual([text]);
    controller.refreshBlockers();
    expect(listener).toHaveBeenCalledTimes(1);
    expect(before.blockers).toEqual([]);
  });

  it("snapshots are replaced, never changed, and unsubscribed listeners hear nothing", async () => {
    const controller = new UpdateController(fakePorts());
    const listener = vi.fn();
    const unsubscribe = controller.subscribe(listener);
    const first = controller.getSnapshot();
    await controller.start();
    expect(first).toMatchObject({ phase: "idle", currentVersion: null });
    expect(Object.isFrozen(controller.getSnapshot())).toBe(true);
    const calls = listener.mock.calls.length;
    expect(calls).toBeGreaterThan(0);
    unsubscribe();
    controller.registerBlocker(() => "x");
    expect(listener).toHaveBeenCalledTimes(calls);
  });
});
