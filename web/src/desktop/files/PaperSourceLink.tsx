import { useEffect, useRef, useState } from "react";

import { openPaperSource } from "./sourceLink";

/** The button that opens a reference's source; a second press while opening is ignored. */
export function PaperSourceLink({ url, open = openPaperSource }: { url: string; open?: (url: string) => Promise<void> }) {
  const [opening, setOpening] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const mounted = useRef(true);
  const busy = useRef(false);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const onClick = async () => {
    if (busy.current) return;
    busy.current = true;
    setOpening(true);
    setError(null);
    try {
      await open(url);
    } catch (failure) {
      const message = failure instanceof Error && failure.message.trim() !== "" ? failure.message : "";
      if (mounted.current) setError(message || "无法打开来源，请稍后重试。");
    } finally {
      busy.current = false;
      if (mounted.current) setOpening(false);
    }
  };

  return (
    <span className="paper-source-link">
      <button type="button" className="paper-source-open" disabled={opening} onClick={() => void onClick()}>
        {opening ? "正在打开…" : "打开来源 ↗"}
      </button>
      {error !== null && (
        <span className="paper-source-open-error" role="alert">
          {error}
        </span>
      )}
    </span>
  );
}
