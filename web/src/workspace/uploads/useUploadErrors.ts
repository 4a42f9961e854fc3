import { useCallback, useEffect, useRef, useState } from "react";

export interface UploadError {
  id: number;
  filename: string;
  message: string;
}

/**
 * The composer's list of refused files (errors under "新附件" and the like), emptied when the conversation
 * changes. The chat holds it before it decides what files may come, since that decision reads it too.
 */
export function useUploadErrors(conversationId: number | null) {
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
  return { errors, reportError, removeError };
}

export type UploadErrors = ReturnType<typeof useUploadErrors>;
