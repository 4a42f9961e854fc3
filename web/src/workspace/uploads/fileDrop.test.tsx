import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { DropIndicator } from "./DropIndicator";
import { useFileDropHandlers, type FileDropOptions } from "./useFileDropHandlers";

function DropArea(props: FileDropOptions) {
  const drop = useFileDropHandlers(props);
  return (
    <div data-testid="area" {...drop.dragHandlers}>
      <DropIndicator active={drop.isDragOver} text={drop.indicatorText} blocked={props.disabledReason !== null} />
    </div>
  );
}

function transfer(files: File[], folder = false) {
  return {
    types: ["Files"],
    files,
    items: [...files.map(() => ({ kind: "file", webkitGetAsEntry: () => ({ isDirectory: false }) })), ...(folder ? [{ kind: "file", webkitGetAsEntry: () => ({ isDirectory: true }) }] : [])],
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
    ["a folder, even with files", null, transfer([new File(["a"], "a.txt")], true), "暂不支持拖入文件夹，请选择其中的文件。"],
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
});
