import { useCallback, useEffect, useRef, useState, type ChangeEvent, type DragEvent } from "react";

const FOLDER_REFUSED = "暂不支持拖入文件夹，请选择其中的文件。";
const NO_FILES = "没有读取到文件，请使用“添加文件”重新选择。";
const DROP_HERE = "松开以添加图片或文件";

/**
 * "files": the drag carries files the drop event can read. "addresses": a list of addresses without
 * files, which is how WebKitGTK hands the page a file manager's drag (the files stay unreadable to the
 * page's own handlers). A file input under the pointer still receives such files through the engine's own
 * file grant, so the drop area puts one there (`DropCatcher`) and leaves the drop to it.
 */
type DragKind = "files" | "addresses";

function kindOf(transfer: DataTransfer | null, pageDragging: boolean): DragKind | null {
  const types = Array.from(transfer?.types ?? []);
  if (types.includes("Files")) return "files";
  // A link dragged inside the page is no file.
  if (types.includes("text/uri-list") && !pageDragging) return "addresses";
  return null;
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
  const [over, setOver] = useState<DragKind | null>(null);
  // An address-list drop went to the catcher; its files arrive with the catcher's change event.
  const [awaitingCatch, setAwaitingCatch] = useState(false);
  // A used catcher is replaced: the engine keeps a file input's entries from its previous drop.
  const [catches, setCatches] = useState(0);
  const depth = useRef(0);
  const pageDragging = useRef(false);
  // Where the drag last entered anything in the page. The engine enters the new element before it leaves
  // the old one, so a drag that leaves the area for another part of the page has entered there first.
  const lastEntered = useRef<EventTarget | null>(null);
  const reset = useCallback(() => {
    depth.current = 0;
    setOver(null);
    setAwaitingCatch(false);
  }, []);

  useEffect(() => {
    const refuseFileDrop = (event: globalThis.DragEvent) => {
      if (kindOf(event.dataTransfer, pageDragging.current) === "files") event.preventDefault();
    };
    const entered = (event: globalThis.DragEvent) => (lastEntered.current = event.target);
    const pageDragStarted = () => (pageDragging.current = true);
    const pageDragEnded = () => (pageDragging.current = false);
    // Anything the user does after a drop means no files are coming: the catcher goes.
    const giveUpCatch = () => setAwaitingCatch(false);
    window.addEventListener("dragover", refuseFileDrop);
    window.addEventListener("drop", refuseFileDrop);
    window.addEventListener("dragenter", entered, true);
    window.addEventListener("dragstart", pageDragStarted);
    window.addEventListener("dragend", pageDragEnded);
    window.addEventListener("pointerdown", giveUpCatch);
    window.addEventListener("keydown", giveUpCatch);
    window.addEventListener("blur", reset);
    return () => {
      window.removeEventListener("dragover", refuseFileDrop);
      window.removeEventListener("drop", refuseFileDrop);
      window.removeEventListener("dragenter", entered, true);
      window.removeEventListener("dragstart", pageDragStarted);
      window.removeEventListener("dragend", pageDragEnded);
      window.removeEventListener("pointerdown", giveUpCatch);
      window.removeEventListener("keydown", giveUpCatch);
      window.removeEventListener("blur", reset);
    };
  }, [reset]);
  useEffect(reset, [resetKey, reset]);

  const handOn = (files: File[], folder: boolean) => {
    if (disabledReason) return onRejected(disabledReason);
    if (folder) return onRejected(FOLDER_REFUSED);
    if (files.length === 0) return onRejected(NO_FILES);
    onFiles(files);
  };
  // The catcher's drop is left to the engine (a prevented default would keep the files from it); a
  // refused drop is the page's to refuse, as with readable files.
  const pageTakes = (kind: DragKind) => kind === "files" || disabledReason !== null;

  const dragHandlers = {
    onDragEnter(event: DragEvent) {
      const kind = kindOf(event.dataTransfer, pageDragging.current);
      if (!kind) return;
      if (pageTakes(kind)) event.preventDefault();
      depth.current += 1;
      setOver(kind);
    },
    onDragOver(event: DragEvent) {
      const kind = kindOf(event.dataTransfer, pageDragging.current);
      if (!kind) return;
      if (pageTakes(kind)) {
        event.preventDefault();
        event.dataTransfer.dropEffect = disabledReason ? "none" : "copy";
      }
      setOver(kind);
    },
    onDragLeave(event: DragEvent) {
      if (!kindOf(event.dataTransfer, pageDragging.current)) return;
      depth.current = Math.max(0, depth.current - 1);
      if (depth.current > 0) return;
      setOver(null);
      // The engine delivers no drop where the page refused one: the drag only leaves, from where it was let
      // go (or on its way out of the window). Files that were not taken are said so, with the reason the
      // indicator gave; a drag that went on to another part of the page is still under way.
      const last = lastEntered.current;
      const stillInArea = last === null || (last instanceof Node && event.currentTarget.contains(last));
      if (disabledReason && stillInArea) onRejected(disabledReason);
    },
    onDrop(event: DragEvent) {
      const kind = kindOf(event.dataTransfer, pageDragging.current);
      if (!kind) return;
      if (!pageTakes(kind)) {
        depth.current = 0;
        setOver(null);
        setAwaitingCatch(true);
        return;
      }
      event.preventDefault();
      event.stopPropagation();
      reset();
      // Addresses come here only while refused.
      if (kind === "addresses") return handOn([], false);
      handOn(Array.from(event.dataTransfer.files ?? []), holdsFolder(event.dataTransfer));
    },
  };

  const catcher = {
    active: (over === "addresses" && disabledReason === null) || awaitingCatch,
    generation: catches,
    onChange(event: ChangeEvent<HTMLInputElement>) {
      const input = event.currentTarget;
      const files = Array.from(input.files ?? []);
      const folder = Array.from(input.webkitEntries ?? []).some((entry) => entry.isDirectory);
      setCatches((count) => count + 1);
      reset();
      handOn(files, folder);
    },
  };
  return { isDragOver: over !== null, indicatorText: disabledReason ?? DROP_HERE, dragHandlers, catcher };
}

/** The name the workspace knows the hook by. */
export const fileDropHandlers = useFileDropHandlers;
