import type { ServerResponse } from "node:http";

export type Reply =
  | { kind: "json"; status: number; body: unknown; headers?: Record<string, string> }
  | { kind: "empty"; status: number }
  | { kind: "bytes"; status: number; body: Uint8Array; contentType: string; headers?: Record<string, string> }
  | { kind: "text"; status: number; body: string; contentType: string }
  /** The handler wrote (or keeps writing) the response itself, e.g. an event stream. */
  | { kind: "taken" };

export const json = (body: unknown, status = 200): Reply => ({ kind: "json", status, body });
export const noContent = (): Reply => ({ kind: "empty", status: 204 });
export const taken = (): Reply => ({ kind: "taken" });
export const bytes = (body: Uint8Array, contentType: string, headers: Record<string, string> = {}): Reply => ({
  kind: "bytes",
  status: 200,
  body,
  contentType,
  headers,
});

const commonHeaders = { "Cache-Control": "no-store", "X-Content-Type-Options": "nosniff" };

export function writeReply(res: ServerResponse, reply: Reply): void {
  if (reply.kind === "taken" || res.headersSent || res.destroyed) return;
  switch (reply.kind) {
    case "json": {
      const text = JSON.stringify(reply.body);
      res.writeHead(reply.status, {
        ...commonHeaders,
        ...reply.headers,
        "Content-Type": "application/json; charset=utf-8",
        "Content-Length": Buffer.byteLength(text),
      });
      res.end(text);
      return;
    }
    case "text":
      res.writeHead(reply.status, {
        ...commonHeaders,
        "Content-Type": reply.contentType,
        "Content-Length": Buffer.byteLength(reply.body),
      });
      res.end(reply.body);
      return;
    case "bytes":
      res.writeHead(reply.status, {
        ...commonHeaders,
        ...reply.headers,
        "Content-Type": reply.contentType,
        "Content-Length": reply.body.byteLength,
      });
      res.end(reply.body);
      return;
    case "empty":
      res.writeHead(reply.status, commonHeaders);
      res.end();
      return;
  }
}
