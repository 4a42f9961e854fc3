import QRCode from "qrcode";
import { useEffect, useState } from "react";

/** Payment codes are 220 px, invitation codes 260 px, WeChat dialog codes 280 px. */
export type QrWidth = 220 | 260 | 280;

/** A PNG data URL of the content in the house colours. */
export function makeQrImage(content: string, width: QrWidth): Promise<string> {
  return QRCode.toDataURL(content, {
    width,
    margin: 2,
    errorCorrectionLevel: "M",
    color: { dark: "#073b36", light: "#ffffff" },
  });
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message.trim() : typeof error === "string" ? error.trim() : "";
}

/**
 * The QR image of `content` (none without content), made again whenever the content changes; a result
 * that arrives after the content changed again is dropped.
 */
export function useQrImage(content: string | null, width: QrWidth, fallback: string): { image: string | null; error: string | null } {
  const [state, setState] = useState<{ image: string | null; error: string | null }>({ image: null, error: null });
  useEffect(() => {
    setState({ image: null, error: null });
    if (content === null) return undefined;
    let current = true;
    makeQrImage(content, width).then(
      (image) => current && setState({ image, error: null }),
      (error: unknown) => current && setState({ image: null, error: messageOf(error) || fallback }),
    );
    return () => {
      current = false;
    };
  }, [content, width, fallback]);
  return state;
}
