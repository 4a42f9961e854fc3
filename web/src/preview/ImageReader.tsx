import { useRef, useState } from "react";

import { usePreviewZoom } from "./usePreviewZoom";
import { useViewportWidth } from "./useViewportWidth";
import { ZoomControls } from "./ZoomControls";

/** An image at its natural size or scaled down to the panel; a small image is never enlarged to fit. */
export function ImageReader({ src, alt }: { src: string; alt: string }) {
  const viewport = useRef<HTMLDivElement>(null);
  const width = Math.max(1, useViewportWidth(viewport));
  const [naturalWidth, setNaturalWidth] = useState<number | null>(null);
  const [failed, setFailed] = useState(false);
  const fit = naturalWidth ? Math.min(100, (width / naturalWidth) * 100) : 100;
  const zoom = usePreviewZoom(fit);
  return (
    <section className="agent-file-preview-reader" aria-label="图片阅读">
      <div className="agent-file-preview-toolbar">
        <ZoomControls zoom={zoom} />
      </div>
      <div ref={viewport} className="agent-file-preview-viewport agent-file-preview-centered">
        {failed ? (
          <p className="tsw-context-error" role="alert">
            图片无法显示，请下载文件查看。
          </p>
        ) : (
          <img
            className="agent-file-preview-image"
            src={src}
            alt={alt}
            hidden={naturalWidth === null}
            style={naturalWidth ? { width: `${(naturalWidth * zoom.percent) / 100}px` } : undefined}
            onLoad={(event) => setNaturalWidth(event.currentTarget.naturalWidth || 1)}
            onError={() => setFailed(true)}
          />
        )}
      </div>
    </section>
  );
}
