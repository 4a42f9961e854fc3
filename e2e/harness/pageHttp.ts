import type { Browser } from "./browser";

/** What one exchange through the page's HTTP plugin gave: the answer's head and its body as text. */
export interface Exchange {
  ok: boolean;
  rejection?: unknown;
  status?: number;
  statusText?: string;
  url?: string;
  headers?: [string, string][];
  text?: string;
  /** Every body piece arrived as an ArrayBuffer ending in its flag byte. */
  piecesWereBytes?: boolean;
}

/**
 * A body the page uploads in pieces: a file input's file, or bytes made in the page (every byte value
 * 64 times, then `repeated` until `length`), so that no megabytes cross the driver.
 */
export type PageUpload = { fileInput: string } | { generated: { repeated: string; length: number } };

/** The bytes `{ generated }` makes in the page, for comparing what the service received. */
export function generatedBytes(repeated: string, length: number): Uint8Array {
  const tail = new TextEncoder().encode(repeated.repeat(Math.ceil(length / 8)));
  const bytes = new Uint8Array(length);
  for (let i = 0; i < length; i++) bytes[i] = i < 256 * 64 ? i % 256 : tail[i - 256 * 64]!;
  return bytes;
}

/**
 * fetch, fetch_send and fetch_read_body until the end flag, in the page, as its transport does; with an
 * upload, its body goes through openBody/sendBody while the request is sent.
 */
export async function exchange(
  browser: Browser,
  clientConfig: Record<string, unknown>,
  upload: PageUpload | null = null,
): Promise<Exchange> {
  // Serialised into the page by the driver: it must not reach anything outside itself.
  return browser.executeAsync(
    (config: Record<string, unknown>, source: PageUpload | null, done: (outcome: Exchange) => void) => {
      type Ipc = {
        invoke(c: string, p?: unknown): Promise<unknown>;
        openBody(blob: Blob): Promise<number>;
        sendBody(id: number, blob: Blob): Promise<void>;
      };
      const ipc = (window as unknown as { __TESSARY_IPC__: Ipc }).__TESSARY_IPC__;
      (async () => {
        let blob: Blob | null = null;
        if (source && "fileInput" in source) {
          blob = (document.getElementById(source.fileInput) as HTMLInputElement).files![0]!;
        } else if (source) {
          const { repeated, length } = source.generated;
          const tail = new TextEncoder().encode(repeated.repeat(Math.ceil(length / 8)));
          const bytes = new Uint8Array(length);
          for (let i = 0; i < length; i++) bytes[i] = i < 256 * 64 ? i % 256 : tail[i - 256 * 64]!;
          blob = new Blob([bytes]);
        }
        const bodyStream = blob ? await ipc.openBody(blob) : null;
        const rid = await ipc.invoke("plugin:http|fetch", {
          clientConfig: bodyStream === null ? config : { ...config, bodyStream },
        });
        const sent = blob && bodyStream !== null ? ipc.sendBody(bodyStream, blob) : Promise.resolve();
        const head = (await ipc.invoke("plugin:http|fetch_send", { rid })) as Omit<Exchange, "ok"> & { rid: number };
        await sent;
        const decoder = new TextDecoder();
        let text = "";
        let piecesWereBytes = true;
        for (;;) {
          const piece = await ipc.invoke("plugin:http|fetch_read_body", { rid: head.rid });
          if (!(piece instanceof ArrayBuffer) || piece.byteLength === 0) {
            piecesWereBytes = false;
            break;
          }
          const bytes = new Uint8Array(piece);
          if (bytes[bytes.length - 1] === 1) break;
          text += decoder.decode(bytes.subarray(0, -1), { stream: true });
        }
        text += decoder.decode();
        const { status, statusText, url, headers } = head;
        return { ok: true, status, statusText, url, headers, text, piecesWereBytes };
      })().then(done, (rejection: unknown) => done({ ok: false, rejection }));
    },
    clientConfig,
    upload,
  );
}
