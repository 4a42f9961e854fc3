import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { DropCatcher } from "./DropCatcher";
import { DropIndicator } from "./DropIndicator";
import { useFileDropHandlers, type FileDropOptions } from "./useFileDropHandlers";

function DropArea(props: FileDropOptions) {
  const drop = useFileDropHandlers(props);
  return (
    <div data-testid="area" {...drop.dragHandlers}>
      <DropCatcher {...drop.catcher} />
      <DropIndicator active={drop.isDragOver} text={drop.indicatorText} blocked={props.disabledReason !== null} />
    </div>
  );
}

function transfer(files: File[], folder = false) {
  return {
    types: ["Files"],
    files,
    items: [
      ...files.map(() => ({ kind: "file", webkitGetAsEntry: () => ({ isDirectory: false }) })),
      ...(folder ? [{ kind: "file", webkitGetAsEntry: () => ({ isDirectory: true }) }] : []),
    ],
    dropEffect: "none",
  };
}

describe("dropping files on the chat area", () => {
  const setup = (disabledReason: string | null = null) => {
    const onFiles = vi.fn();
    const onRejected = vi.fn();
    render(<DropArea disabledReason={disabledReason} resetKey={1} onFiles={onFiles} onRejected={onRejected} />);
    return { onFiles, onRejected, area: screen.getByTestId("area") };
  };

  it("shows the indicator while files are over the area and hands them on when dropped", () => {
    const { onFiles, area } = setup();
    const files = [new File(["a"], "a.txt")];
    fireEvent.dragEnter(area, { dataTransfer: transfer(files) });
    expect(screen.getByRole("status")).toHaveTextContent("松开以添加图片或文件立即加入附件列表，上传中可继续添加");
    fireEvent.drop(area, { dataTransfer: transfer(files) });
    expect(onFiles).toHaveBeenCalledWith(files);
    expect(screen.queryByRole("status")).toBeNull();
  });

  it.each([
    [
      "a folder, even with files",
      null,
      transfer([new File(["a"], "a.txt")], true),
      "暂不支持拖入文件夹，请选择其中的文件。",
    ],
    ["nothing readable", null, transfer([]), "没有读取到文件，请使用“添加文件”重新选择。"],
    ["while refused", "当前会话正在运行", transfer([new File(["a"], "a.txt")]), "当前会话正在运行"],
  ])("reports %s and uploads nothing", (_what, reason, data, message) => {
    const { onFiles, onRejected, area } = setup(reason);
    fireEvent.dragEnter(area, { dataTransfer: data });
    if (reason) expect(screen.getByRole("status")).toHaveAttribute("data-blocked", "true");
    fireEvent.drop(area, { dataTransfer: data });
    expect(onRejected).toHaveBeenCalledWith(message);
    expect(onFiles).not.toHaveBeenCalled();
  });

  it("ignores drags that carry no files", () => {
    const { area } = setup();
    fireEvent.dragEnter(area, { dataTransfer: { types: ["text/plain"], files: [], items: [] } });
    expect(screen.queryByRole("status")).toBeNull();
  });

  describe("a drag of addresses, as WebKitGTK hands over a file manager's files", () => {
    const addresses = () => ({ types: ["text/uri-list", "text/html"], files: [], items: [], dropEffect: "none" });
    const catcher = (container: HTMLElement) => container.querySelector<HTMLInputElement>("input.tsw-drop-catcher")!;
    const catchFiles = (input: HTMLInputElement, files: File[], entries: { isDirectory: boolean }[]) => {
      Object.defineProperty(input, "webkitEntries", { configurable: true, value: entries });
      fireEvent.change(input, { target: { files } });
    };

    it("lays the catcher over the area, leaves the drop to it and hands on what it receives", () => {
      const { onFiles, onRejected, area } = setup();
      const input = catcher(area);
      expect(input).not.toBeVisible();
      const entered = fireEvent.dragEnter(area, { dataTransfer: addresses() });
      expect(entered).toBe(true); // not prevented: the engine decides over the catcher
      expect(screen.getByRole("status")).toHaveTextContent("松开以添加图片或文件");
      expect(input).toBeVisible();
      expect(fireEvent.dragOver(input, { dataTransfer: addresses() })).toBe(true);
      expect(fireEvent.drop(input, { dataTransfer: addresses() })).toBe(true);
      expect(screen.queryByRole("status")).toBeNull();
      expect(input).toBeVisible(); // until the files arrive
      const files = [new File(["a"], "a.txt"), new File(["b"], "b.txt")];
      catchFiles(input, files, [{ isDirectory: false }, { isDirectory: false }]);
      expect(onFiles).toHaveBeenCalledWith(files);
      expect(onRejected).not.toHaveBeenCalled();
      expect(input).not.toBeVisible();
    });

    it.each([
      [
        "a folder, even with files",
        [{ isDirectory: true }, { isDirectory: false }],
        2,
        "暂不支持拖入文件夹，请选择其中的文件。",
      ],
      ["nothing readable", [], 0, "没有读取到文件，请使用“添加文件”重新选择。"],
    ])("reports %s from the catcher and uploads nothing", (_what, entries, count, message) => {
      const { onFiles, onRejected, area } = setup();
      fireEvent.dragEnter(area, { dataTransfer: addresses() });
      fireEvent.drop(catcher(area), { dataTransfer: addresses() });
      const files = Array.from({ length: count }, (_, i) => new File([""], `f${i}`));
      catchFiles(catcher(area), files, entries);
      expect(onRejected).toHaveBeenCalledWith(message);
      expect(onFiles).not.toHaveBeenCalled();
    });

    it("takes a file dropped after a folder (the engine keeps an input's entries from its last drop)", () => {
      const { onFiles, onRejected, area } = setup();
      fireEvent.dragEnter(area, { dataTransfer: addresses() });
      fireEvent.drop(catcher(area), { dataTransfer: addresses() });
      catchFiles(catcher(area), [new File([""], "folder")], [{ isDirectory: true }]);
      expect(onRejected).toHaveBeenCalledWith("暂不支持拖入文件夹，请选择其中的文件。");
      fireEvent.dragEnter(area, { dataTransfer: addresses() });
      fireEvent.drop(catcher(area), { dataTransfer: addresses() });
      const file = new File(["a"], "a.txt");
      fireEvent.change(catcher(area), { target: { files: [file] } }); // entries left as the engine left them
      expect(onFiles).toHaveBeenCalledWith([file]);
      expect(onRejected).toHaveBeenCalledTimes(1);
    });

    it("is refused by the page while files are refused, without a catcher", () => {
      const { onFiles, onRejected, area } = setup("当前会话正在运行");
      expect(fireEvent.dragEnter(area, { dataTransfer: addresses() })).toBe(false);
      expect(screen.getByRole("status")).toHaveAttribute("data-blocked", "true");
      expect(catcher(area)).not.toBeVisible();
      fireEvent.drop(area, { dataTransfer: addresses() });
      expect(onRejected).toHaveBeenCalledWith("当前会话正在运行");
      expect(onFiles).not.toHaveBeenCalled();
    });

    it.each([
      ["let go over the area, where the engine delivers no drop", false, ["当前会话正在运行"]],
      ["moved on to another part of the page", true, []],
    ])("says why refused files were not taken when the drag is %s", (_case, elsewhere, reported) => {
      const { onRejected, area } = setup("当前会话正在运行");
      const inner = document.createElement("span");
      area.appendChild(inner);
      fireEvent.dragEnter(area, { dataTransfer: addresses() });
      fireEvent.dragEnter(inner, { dataTransfer: addresses() });
      fireEvent.dragLeave(area, { dataTransfer: addresses() });
      if (elsewhere) fireEvent.dragEnter(document.body, { dataTransfer: addresses() });
      fireEvent.dragLeave(inner, { dataTransfer: addresses() });
      expect(screen.queryByRole("status")).toBeNull();
      expect(onRejected.mock.calls.map(([reason]) => reason)).toEqual(reported);
    });

    it("says nothing when a drag it would take leaves", () => {
      const { onRejected, area } = setup();
      fireEvent.dragEnter(area, { dataTransfer: transfer([new File(["a"], "a.txt")]) });
      fireEvent.dragLeave(area, { dataTransfer: transfer([new File(["a"], "a.txt")]) });
      expect(onRejected).not.toHaveBeenCalled();
    });

    it("drops the catcher when the drag leaves, or when the user moves on after a drop that brought nothing", () => {
      const { area } = setup();
      fireEvent.dragEnter(area, { dataTransfer: addresses() });
      fireEvent.dragLeave(area, { dataTransfer: addresses() });
      expect(catcher(area)).not.toBeVisible();
      fireEvent.dragEnter(area, { dataTransfer: addresses() });
      fireEvent.drop(catcher(area), { dataTransfer: addresses() });
      fireEvent.pointerDown(window);
      expect(catcher(area)).not.toBeVisible();
    });

    it("ignores a link dragged inside the page", () => {
      const { area } = setup();
      fireEvent.dragStart(window);
      fireEvent.dragEnter(area, { dataTransfer: addresses() });
      expect(screen.queryByRole("status")).toBeNull();
      fireEvent.dragEnd(window);
      fireEvent.dragEnter(area, { dataTransfer: addresses() });
      expect(screen.getByRole("status")).toBeInTheDocument();
    });
  });
});
