import { useCallback, useEffect, useRef, useState } from "react";

import type { UploadQueue } from "./uploadQueue";
import { useUploadQueue, type UploadQueueBindingOptions } from "./useUploadQueue";

export interface UploadError {
  id: number;
  filename: string;
  message: string;
}

/** The queue with the composer's list of refused files (errors under "新附件" and the like). */
export function useComposerUploads(queueStore: UploadQueue, options: UploadQueueBindingOptions) {
  const conversationId = options.conversationId;
  const queue = useUploadQueue(queueStore, options);
  const [errors, setErrors] = useState<UploadError[]>([]);
  const nextId = useRef(1);
  useEffect(() => setErrors([]), [conversationId]);

  const reportError = useCallback((filename: string, message: string) => {
    setErrors((current) =>
      current.some((error) => error.filename === filename && error.message === message)
        ? current
        : [...current, { id: nextId.current++, filename, message }],
    );
  }, []);
  const removeError = useCallback(
    (id: number) => setErrors((current) => current.filter((error) => error.id !== id)),
    [],
  );
  return { ...queue, errors, reportError, removeError };
}

export type ComposerUploads = ReturnType<typeof useComposerUploads>;
