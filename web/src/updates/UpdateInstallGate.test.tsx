import { act, fireEvent, render, screen } from "@testing-library/react";
import { StrictMode, useState } from "react";
import { describe, expect, it, vi } from "vitest";

import { deferred } from "../test/deferred";
import { fakePorts, fakeUpdate, settle } from "./testing/fakeUpdates";
import {
  useUpdateBlocker,
  useUpdater,
  useUpdateSelection,
  useUpdateSnapshot,
  type UpdateBlockerValue,
} from "./updateContext";
import { UpdateController } from "./updateController";
import { UpdateInstallGate } from "./UpdateInstallGate";
import { updateMenuLabel } from "./updateSnapshot";

async function readyController() {
  const update = fakeUpdate();
  const controller = new UpdateController(fakePorts({ check: async () => update }));
  await controller.start();
  await controller.download();
  return { controller, update };
}

function Page({ onClick, onKey, onChange, onDrop }: Record<string, () => void>) {
  return (
    <div onDrop={onDrop}>
      <button type="button" onClick={onClick}>
        发送
      </button>
      <input aria-label="内容" onKeyDown={onKey} onChange={onChange} />
    </div>
  );
}

describe("UpdateInstallGate", () => {
  it("provides the controller and starts it once after mounting", async () => {
    const ports = fakePorts();
    const controller = new UpdateController(ports);
    let seen: UpdateController | null = null;
    function Probe() {
      seen = useUpdater();
      return <span>{useUpdateSnapshot().phase}</span>;
    }
    render(
      <StrictMode>
        <UpdateInstallGate controller={controller}>
          <Probe />
        </UpdateInstallGate>
      </StrictMode>,
    );
    await act(settle);
    expect(seen).toBe(controller);
    expect(screen.getByText("current")).toBeInTheDocument();
    expect(ports.check).toHaveBeenCalledTimes(1);
  });

  it("freezes the page while the installer starts, and thaws it when that fails", async () => {
    const { controller, update } = await readyController();
    const installing = deferred<void>();
    update.install.mockImplementationOnce(() => installing.promise);
    const handlers = { onClick: vi.fn(), onKey: vi.fn(), onChange: vi.fn(), onDrop: vi.fn() };
    const { container } = render(
      <UpdateInstallGate controller={controller}>
        <Page {...handlers} />
      </UpdateInstallGate>,
    );
    const content = container.querySelector(".desktop-update-content")!;
    expect(content).not.toHaveAttribute("inert");
    expect(screen.queryByText("正在启动更新安装…")).toBeNull();

    await act(async () => void controller.install());
    expect(content).toHaveAttribute("inert");
    // Queried by class: role queries walk the accessibility tree and are slow on a loaded machine.
    const status = container.querySelector(".desktop-install-status")!;
    expect(status).toHaveAttribute("role", "status");
    expect(status).toHaveAttribute("aria-live", "assertive");
    expect(status).toHaveTextContent("正在启动更新安装…");
    expect(status).toHaveTextContent("Tessary 将退出并打开安装程序，完成后自动重新打开应用。");

    const button = screen.getByText("发送");
    const input = screen.getByLabelText("内容");
    const events = [
      () => fireEvent.click(button),
      () => fireEvent.keyDown(input, { key: "Enter" }),
      () => fireEvent.change(input, { target: { value: "x" } }),
      () => fireEvent.drop(button),
      () => fireEvent(input, new InputEvent("beforeinput", { bubbles: true, cancelable: true, data: "x" })),
    ];
    for (const send of events) send();
    // A cancelled event tells its sender so; the page's own handlers never run.
    expect(fireEvent.click(document.body)).toBe(false);
    expect(fireEvent.keyDown(document.body, { key: "a" })).toBe(false);
    for (const handler of Object.values(handlers)) expect(handler).not.toHaveBeenCalled();

    await act(async () => {
      installing.reject("could not start installer");
      await settle();
    });
    expect(content).not.toHaveAttribute("inert");
    expect(screen.queryByText("正在启动更新安装…")).toBeNull();
    fireEvent.click(button);
    expect(handlers.onClick).toHaveBeenCalledTimes(1);
  });
});

describe("useUpdateSelection", () => {
  it("renders its reader again only when the selected value changes, not on download progress", async () => {
    const update = fakeUpdate();
    const controller = new UpdateController(fakePorts({ check: async () => update }));
    const verified = deferred<void>();
    update.download.mockImplementationOnce(async (onEvent) => {
      onEvent({ event: "Started", data: { contentLength: 300 } });
      for (let i = 0; i < 3; i += 1) onEvent({ event: "Progress", data: { chunkLength: 100 } });
      await verified.promise;
    });
    const labels: string[] = [];
    function MenuLabel() {
      const label = useUpdateSelection(updateMenuLabel);
      labels.push(label);
      return <span>{label}</span>;
    }
    render(
      <UpdateInstallGate controller={controller}>
        <MenuLabel />
      </UpdateInstallGate>,
    );
    await act(settle);
    expect(screen.getByText("有新版本")).toBeInTheDocument();
    const rendered = labels.length;

    await act(async () => {
      void controller.download();
      await settle();
    });
    expect(controller.getSnapshot().receivedBytes).toBe(300);
    await act(async () => {
      verified.resolve();
      await settle();
    });
    expect(controller.getSnapshot().phase).toBe("ready");
    expect(labels.length).toBe(rendered);
  });
});

describe("useUpdateBlocker", () => {
  function Editor({ text, initial = "" }: { text: string; initial?: string }) {
    const [value, setValue] = useState(initial);
    useUpdateBlocker(value !== "" ? text : null);
    return <input aria-label={text} value={value} onChange={(event) => setValue(event.target.value)} />;
  }

  function Toggle({ value }: { value: UpdateBlockerValue }) {
    useUpdateBlocker(value);
    return null;
  }

  it("follows the screen state: appears with typed text, goes when cleared or unmounted", () => {
    const controller = new UpdateController(fakePorts());
    const view = render(
      <UpdateInstallGate controller={controller}>
        <Editor text="提现备注尚未提交" />
      </UpdateInstallGate>,
    );
    expect(controller.getSnapshot().blockers).toEqual([]);
    const field = screen.getByLabelText("提现备注尚未提交");
    fireEvent.change(field, { target: { value: "备注" } });
    expect(controller.getSnapshot().blockers).toEqual(["提现备注尚未提交"]);
    fireEvent.change(field, { target: { value: "" } });
    expect(controller.getSnapshot().blockers).toEqual([]);
    fireEvent.change(field, { target: { value: "x" } });
    expect(controller.getSnapshot().blockers).toEqual(["提现备注尚未提交"]);
    view.rerender(<UpdateInstallGate controller={controller} />);
    expect(controller.getSnapshot().blockers).toEqual([]);
  });

  it("two screens with the same text make one entry; one leaving keeps it while the other stands", () => {
    const controller = new UpdateController(fakePorts());
    const text = "账户操作正在提交，请等待结果";
    const view = render(
      <UpdateInstallGate controller={controller}>
        <Toggle value={text} />
        <Toggle value={() => text} />
      </UpdateInstallGate>,
    );
    expect(controller.getSnapshot().blockers).toEqual([text]);
    view.rerender(
      <UpdateInstallGate controller={controller}>
        <Toggle value={text} />
      </UpdateInstallGate>,
    );
    expect(controller.getSnapshot().blockers).toEqual([text]);
  });

  it("is harmless outside a gate", () => {
    render(<Toggle value="学校修改尚未保存" />);
  });
});
