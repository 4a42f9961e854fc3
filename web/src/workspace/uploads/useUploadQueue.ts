import { useCallback, useEffect, useRef, useSyncExternalStore } from "react";

import type { UploadQueue } from "./uploadQueue";

export interface UploadQueueBindingOptions {
  conversationId: number | null;
  /** The stored paths of the draft's attachments. */
  uploadedPaths: readonly string[];
  disabled: boolean;
}

/** The queue of the mounted workspace: reset on a conversation switch and when the workspace goes away. */
export function useUploadQueue(queue: UploadQueue, options: UploadQueueBindingOptions) {
  const items = useSyncExternalStore(queue.subscribe, queue.getSnapshot);

  useEffect(() => () => queue.reset(), [queue]);
  const lastConversation = useRef(options.conversationId);
  useEffect(() => {
    if (lastConversation.current === options.conversationId) return;
    lastConversation.current = options.conversationId;
    queue.reset();
  }, [queue, options.conversationId]);

  const pathsKey = JSON.stringify(options.uploadedPaths);
  useEffect(() => {
    queue.pruneUploaded(JSON.parse(pathsKey) as string[]);
  }, [queue, pathsKey]);

  const disabled = options.disabled;
  const uploadFiles = useCallback(
    (files: readonly File[]) => (disabled ? Promise.resolve() : queue.add(files)),
    [queue, disabled],
  );
  const retry = useCallback((id: string) => (disabled ? Promise.resolve() : queue.retry(id)), [queue, disabled]);
  return {
    items,
    uploading: items.some((item) => item.state === "queued" || item.state === "uploading"),
    blocked: items.some((item) => item.state !== "uploaded"),
    isBlocked: () => queue.isBlocked(),
    uploadFiles,
    retry,
    remove: useCallback((id: string) => queue.remove(id), [queue]),
    reset: useCallback(() => queue.reset(), [queue]),
  };
}

export type UploadQueueBinding = ReturnType<typeof useUploadQueue>;
