import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { fakePorts, fakeUpdate, REQUIRED, settle, type FakePortOptions } from "./testing/fakeUpdates";
import { UpdateController } from "./updateController";
import { UpdateInstallGate } from "./UpdateInstallGate";
import { UpdateNotice } from "./UpdateNotice";

async function renderNotice(options: FakePortOptions, onOpen = vi.fn(() => true)) {
  const controller = new UpdateController(fakePorts(options));
  const view = render(
    <UpdateInstallGate controller={controller}>
      <UpdateNotice onOpen={onOpen} />
    </UpdateInstallGate>,
  );
  await act(settle);
  return { controller, onOpen, view };
}

describe("UpdateNotice", () => {
  it("shows nothing when updates are off, even for a required policy", async () => {
    const { controller, view } = await renderNotice({ enabled: false });
    act(() => controller.setPolicy(REQUIRED));
    expect(view.container.querySelector(".desktop-update-notice")).toBeNull();
  });

  it("shows nothing outside a gate", () => {
    const view = render(<UpdateNotice onOpen={() => true} />);
    expect(view.container).toBeEmptyDOMElement();
  });

  it.each([
    {
      name: "an offer",
      options: { check: async () => fakeUpdate({ version: "0.1.49" }) },
      heading: "发现新版本 0.1.49",
    },
    { name: "a failed check", options: { check: async () => Promise.reject("offline") }, heading: "更新暂未完成" },
  ])("announces $name", async ({ options, heading }) => {
    await renderNotice(options);
    const notice = screen.getByRole("status", { name: "应用更新" });
    expect(notice).toHaveClass("desktop-update-notice");
    expect(notice).toHaveTextContent("↑");
    expect(notice).toHaveTextContent(heading);
  });

  it("announces a downloaded package, and a failed install as unfinished", async () => {
    const update = fakeUpdate({ version: "0.1.50" });
    update.install.mockRejectedValueOnce("spawn failed");
    const { controller } = await renderNotice({ check: async () => update });
    await act(() => controller.download());
    expect(screen.getByRole("status", { name: "应用更新" })).toHaveTextContent("新版本 0.1.50 已下载");
    await act(() => controller.install());
    expect(screen.getByRole("status", { name: "应用更新" })).toHaveTextContent("更新暂未完成");
  });

  it("查看更新 opens the panel and hides the notice only when the panel opened", async () => {
    const onOpen = vi.fn(() => false);
    await renderNotice({ check: async () => fakeUpdate() }, onOpen);
    await userEvent.click(screen.getByRole("button", { name: "查看更新" }));
    expect(onOpen).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("status", { name: "应用更新" })).toBeInTheDocument();
    onOpen.mockReturnValue(true);
    await userEvent.click(screen.getByRole("button", { name: "查看更新" }));
    expect(screen.queryByRole("status", { name: "应用更新" })).toBeNull();
  });

  it("稍后 hides it until the next result", async () => {
    const update = fakeUpdate();
    const { controller } = await renderNotice({ check: async () => update });
    const later = screen.getByRole("button", { name: "稍后" });
    expect(later).toHaveClass("desktop-update-later");
    await userEvent.click(later);
    expect(screen.queryByRole("status", { name: "应用更新" })).toBeNull();
    await act(() => controller.download());
    expect(screen.getByRole("status", { name: "应用更新" })).toBeInTheDocument();
  });

  it("a required policy stays as an alert whatever the notice flag says", async () => {
    const onOpen = vi.fn(() => true);
    const { controller } = await renderNotice({ policy: async () => REQUIRED }, onOpen);
    const alert = screen.getByRole("alert");
    expect(alert).toHaveClass("desktop-update-notice");
    expect(alert).toHaveTextContent("需要更新至 0.2.0 或更高版本");
    expect(alert).toHaveTextContent("当前版本已停止服务。");
    expect(controller.getSnapshot().notice).toBe(false);
    await userEvent.click(screen.getByRole("button", { name: "前往更新" }));
    expect(onOpen).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("alert")).toBeInTheDocument();
  });
});
