import { act, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import type { FileSavePort } from "../../desktop/files/fileSave";
import { RuntimeActionError } from "../../runs/store/runtimeActionError";
import { UpdateControllerContext } from "../../updates/updateContext";
import { UpdateController } from "../../updates/updateController";
import { fakePorts, fakeUpdate } from "../../updates/testing/fakeUpdates";
import { SaveFeedbackBanner, useShelfFileSave } from "./useShelfFileSave";

const file = { displayName: "报告.md", downloadUrl: "/api/files/1" };
const bytes = { size: 1, arrayBuffer: async () => new ArrayBuffer(1) } as unknown as Blob;

function Harness({
  store,
  port,
  onReady,
}: {
  store: { downloadConversationFile(path: string): Promise<Blob> };
  port: FileSavePort;
  onReady(save: (f: typeof file) => Promise<unknown>): void;
}) {
  const { saveShelfFile, feedback, clearFeedback } = useShelfFileSave(store, port);
  onReady(saveShelfFile);
  return feedback ? <SaveFeedbackBanner feedback={feedback} onClose={clearFeedback} /> : null;
}

describe("saving a shelf file", () => {
  it("tells where the file went, shows other failures, and leaves the store's own failure to its issue", async () => {
    let save!: (f: typeof file) => Promise<unknown>;
    const port = { chooseDestination: vi.fn(async () => "/home/u/报告.md"), writeDestination: vi.fn(async () => {}) };
    const downloads = vi.fn(async () => bytes);
    render(<Harness store={{ downloadConversationFile: downloads }} port={port} onReady={(s) => (save = s)} />);
    await act(() => save(file));
    expect(screen.getByRole("status")).toHaveTextContent("文件已保存到 /home/u/报告.md");

    port.writeDestination.mockRejectedValueOnce("disk full");
    await act(() => save(file).catch(() => {}));
    expect(screen.getByRole("alert")).toHaveTextContent("文件保存失败：disk full");

    downloads.mockRejectedValueOnce(
      new RuntimeActionError({ action: "download", message: "文件下载失败", status: 500 } as never),
    );
    await act(() => save(file).catch(() => {}));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("says so when an update is being installed, and does not open the save dialog", async () => {
    let save!: (f: typeof file) => Promise<unknown>;
    const port = { chooseDestination: vi.fn(async () => "/home/u/报告.md"), writeDestination: vi.fn(async () => {}) };
    // A real controller whose installer is starting (and never finishes here).
    const update = fakeUpdate();
    update.install.mockImplementationOnce(() => new Promise<void>(() => {}));
    const installing = new UpdateController(fakePorts({ check: async () => update }));
    await installing.start();
    await installing.download();
    void installing.install();
    expect(installing.getSnapshot().phase).toBe("installing");
    render(
      <UpdateControllerContext.Provider value={installing}>
        <Harness
          store={{ downloadConversationFile: vi.fn(async () => bytes) }}
          port={port}
          onReady={(s) => (save = s)}
        />
      </UpdateControllerContext.Provider>,
    );
    await act(() => save(file).catch(() => {}));
    expect(screen.getByRole("alert")).toHaveTextContent("正在启动更新安装，请稍候。");
    expect(port.chooseDestination).not.toHaveBeenCalled();
  });
});
