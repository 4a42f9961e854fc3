import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";

import { deferred } from "../test/deferred";
import { fakePorts, fakeUpdate, REQUIRED, settle, type FakePortOptions } from "./testing/fakeUpdates";
import { UpdateController } from "./updateController";
import { UpdateInstallGate } from "./UpdateInstallGate";
import { UpdatePanel } from "./UpdatePanel";

const FOOTER = "更新保留登录凭据、设置与本地文件；登录仍需在有效期内。已提交的云端任务继续运行。";

async function renderPanel(options: FakePortOptions = {}) {
  const ports = fakePorts(options);
  const controller = new UpdateController(ports);
  render(
    <UpdateInstallGate controller={controller}>
      <UpdatePanel />
    </UpdateInstallGate>,
  );
  await act(settle);
  return { controller, ports };
}

const checkButton = () => screen.getByRole("button", { name: /检查更新|正在检查…/ });

describe("UpdatePanel", () => {
  it("without a gate says updates are off, shows the version as unknown and offers no check", () => {
    render(<UpdatePanel />);
    expect(screen.getByRole("heading", { name: "应用更新" })).toBeInTheDocument();
    expect(screen.getByText("当前版本 读取中…")).toBeInTheDocument();
    expect(screen.getByText("当前开发环境不安装正式更新。")).toBeInTheDocument();
    expect(checkButton()).toBeDisabled();
    expect(screen.getByText(FOOTER)).toBeInTheDocument();
  });

  it("for a build without updates still shows the running version", async () => {
    await renderPanel({ enabled: false });
    expect(screen.getByText("当前版本 0.1.48")).toBeInTheDocument();
    expect(screen.getByText("当前开发环境不安装正式更新。")).toBeInTheDocument();
    expect(checkButton()).toBeDisabled();
  });

  it("says when the version is current, and checks again on request", async () => {
    const pending = deferred<null>();
    const { ports } = await renderPanel();
    expect(screen.getByText("已是最新版本。")).toBeInTheDocument();
    expect(screen.queryByText("当前开发环境不安装正式更新。")).toBeNull();
    expect(checkButton()).toBeEnabled();
    ports.check.mockImplementationOnce(() => pending.promise);
    await userEvent.click(checkButton());
    expect(checkButton()).toHaveTextContent("正在检查…");
    expect(checkButton()).toBeDisabled();
    await act(async () => {
      pending.resolve(null);
      await settle();
    });
    expect(checkButton()).toHaveTextContent("检查更新");
  });

  it("shows an offer with its notes, or the no-notes text", async () => {
    await renderPanel({ check: async () => fakeUpdate({ version: "0.1.100", body: "  第一行\n第二行  " }) });
    const release = document.querySelector(".desktop-update-release") as HTMLElement;
    expect(within(release).getByRole("heading")).toHaveTextContent("Tessary Desktop 0.1.100");
    expect(release).toHaveTextContent("新版本");
    expect(release.querySelector(".desktop-update-notes")!.textContent).toBe("第一行\n第二行");
    expect(screen.getByRole("button", { name: "下载更新" })).toBeEnabled();
    expect(screen.queryByRole("button", { name: "安装并重启应用" })).toBeNull();
  });

  it("shows 此版本未提供更新说明。 for blank notes", async () => {
    await renderPanel({ check: async () => fakeUpdate({ body: " \n " }) });
    expect(screen.getByText("此版本未提供更新说明。")).toBeInTheDocument();
  });

  it.each([
    { name: "a known size", started: 1000, chunks: [333, 0], bar: "33", text: "正在下载并校验 33%" },
    { name: "more bytes than announced", started: 100, chunks: [80, 40], bar: "100", text: "正在下载并校验 100%" },
    { name: "an unknown size", started: null, chunks: [500], bar: null, text: "正在下载并校验…" },
    { name: "a zero size", started: 0, chunks: [10], bar: null, text: "正在下载并校验…" },
  ])("shows download progress for $name", async ({ started, chunks, bar, text }) => {
    const update = fakeUpdate();
    const download = deferred<void>();
    update.download.mockImplementationOnce(() => download.promise);
    const { controller } = await renderPanel({ check: async () => update });
    await userEvent.click(screen.getByRole("button", { name: "下载更新" }));
    const onEvent = update.download.mock.calls[0]![0];
    act(() => {
      onEvent({ event: "Started", data: { contentLength: started } });
      for (const chunkLength of chunks) onEvent({ event: "Progress", data: { chunkLength } });
    });
    const progress = screen.getByRole("progressbar", { name: "更新下载进度" });
    if (bar === null) expect(progress).not.toHaveAttribute("value");
    else expect(progress).toHaveAttribute("value", bar);
    expect(screen.getByText(text)).toBeInTheDocument();
    expect(checkButton()).toBeDisabled();
    expect(screen.queryByRole("button", { name: "下载更新" })).toBeNull();
    await act(async () => {
      download.resolve();
      await settle();
    });
    expect(controller.getSnapshot().phase).toBe("ready");
    expect(screen.queryByRole("progressbar")).toBeNull();
  });

  it("when ready lists the blockers, disables installing, and reports a refused attempt", async () => {
    const update = fakeUpdate();
    const { controller } = await renderPanel({ check: async () => update });
    await userEvent.click(screen.getByRole("button", { name: "下载更新" }));
    expect(
      screen.getByText(
        "更新包已下载并校验。安装会关闭并重新打开 Tessary；未发送的文字和已上传附件将在重启后恢复，未上传成功的附件需重新添加。",
      ),
    ).toBeInTheDocument();
    expect(document.querySelector(".desktop-update-release")).toHaveTextContent("待安装");
    expect(checkButton()).toBeDisabled();
    const install = screen.getByRole("button", { name: "安装并重启应用" });
    expect(install).toBeEnabled();

    act(() => {
      controller.registerBlocker(() => "需求确认中有尚未提交的回答或选项");
      controller.registerBlocker(() => "文件正在上传");
    });
    expect(install).toBeDisabled();
    const deferredBox = document.querySelector(".desktop-update-deferred") as HTMLElement;
    expect(deferredBox).toHaveAttribute("role", "status");
    expect(deferredBox).toHaveTextContent("安装已延期");
    expect(deferredBox).toHaveTextContent("请先完成以下操作，再安装更新：");
    expect(
      within(deferredBox)
        .getAllByRole("listitem")
        .map((item) => item.textContent),
    ).toEqual(["需求确认中有尚未提交的回答或选项", "文件正在上传"]);
    await act(() => controller.install());
    expect(screen.getByText("安装已延期，请先处理下方未完成内容，再点击安装。")).toHaveClass("desktop-update-error");
    expect(update.install).not.toHaveBeenCalled();
  });

  it("shows a required policy and both kinds of failure as alerts", async () => {
    const { controller } = await renderPanel({
      policy: async () => Promise.reject(new Error("HTTP 500")),
      check: async () => Promise.reject("timed out"),
    });
    const alerts = screen.getAllByRole("alert").map((alert) => alert.textContent);
    expect(alerts).toEqual(["版本策略检查失败：HTTP 500", "检查更新失败：timed out"]);
    act(() => controller.setPolicy(REQUIRED));
    expect(screen.getAllByRole("alert").map((alert) => alert.textContent)).toEqual([
      "当前版本已停止服务。 新任务暂停提交，已有结果、文件和取消操作仍可使用。",
      "检查更新失败：timed out",
    ]);
    expect(checkButton()).toBeEnabled();
  });
});
