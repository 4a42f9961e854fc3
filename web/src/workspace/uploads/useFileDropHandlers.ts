import { useCallback, useEffect, useRef, useState, type DragEvent } from "react";

const FOLDER_REFUSED = "暂不支持拖入文件夹，请选择其中的文件。";
const NO_FILES = "没有读取到文件，请使用“添加文件”重新选择。";
const DROP_HERE = "松开以添加图片或文件";

function carriesFiles(transfer: DataTransfer | null): boolean {
  return !!transfer && Array.from(transfer.types ?? []).includes("Files");
}

function holdsFolder(transfer: DataTransfer): boolean {
  return Array.from(transfer.items ?? []).some(
    (item) => item.kind === "file" && (item.webkitGetAsEntry?.()?.isDirectory ?? false),
  );
}

export interface FileDropOptions {
  disabledReason: string | null;
  resetKey: unknown;
  onFiles(files: File[]): void;
  onRejected(reason: string): void;
}

/** Drag-and-drop of files onto the chat area; files dropped anywhere else never open in the page. */
export function useFileDropHandlers({ disabledReason, resetKey, onFiles, onRejected }: FileDropOptions) {
  const [isDragOver, setDragOver] = useState(false);
  const depth = useRef(0);
  const reset = useCallback(() => {
    depth.current = 0;
    setDragOver(false);
  }, []);

  useEffect(() => {
    const refuseFileDrop = (event: globalThis.DragEvent) => {
      if (carriesFiles(event.dataTransfer)) event.preventDefault();
    };
    window.addEventListener("dragover", refuseFileDrop);
    window.addEventListener("drop", refuseFileDrop);
    window.addEventListener("blur", reset);
    return () => {
      window.removeEventListener("dragover", refuseFileDrop);
      window.removeEventListener("drop", refuseFileDrop);
      window.removeEventListener("blur", reset);
    };
  }, [reset]);
  useEffect(reset, [resetKey, reset]);

  const dragHandlers = {
    onDragEnter(event: DragEvent) {
      if (!carriesFiles(event.dataTransfer)) return;
      event.preventDefault();
      depth.current += 1;
      setDragOver(true);
    },
    onDragOver(event: DragEvent) {
      if (!carriesFiles(event.dataTransfer)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = disabledReason ? "none" : "copy";
      setDragOver(true);
    },
    onDragLeave(event: DragEvent) {
      if (!carriesFiles(event.dataTransfer)) return;
      depth.current = Math.max(0, depth.current - 1);
      if (depth.current === 0) setDragOver(false);
    },
    onDrop(event: DragEvent) {
      if (!carriesFiles(event.dataTransfer)) return;
      event.preventDefault();
      event.stopPropagation();
      reset();
      if (disabledReason) return onRejected(disabledReason);
      if (holdsFolder(event.dataTransfer)) return onRejected(FOLDER_REFUSED);
      const files = Array.from(event.dataTransfer.files ?? []);
      if (files.length === 0) return onRejected(NO_FILES);
      onFiles(files);
    },
  };
  return { isDragOver, indicatorText: disabledReason ?? DROP_HERE, dragHandlers };
}

/** The name the workspace knows the hook by. */
export const fileDropHandlers = useFileDropHandlers;
