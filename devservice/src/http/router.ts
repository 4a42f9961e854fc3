import type { IncomingMessage, ServerResponse } from "node:http";
import type { ServiceState } from "../state/store.js";
import type { Account } from "../state/types.js";
import { HttpError } from "./errors.js";
import type { Reply } from "./reply.js";

export interface ServiceOptions {
  /** Default pause between two run events, in milliseconds. */
  eventDelayMs: number;
  control: boolean;
}

export interface Ctx {
  req: IncomingMessage;
  res: ServerResponse;
  method: string;
  path: string;
  query: URLSearchParams;
  params: Record<string, string>;
  state: ServiceState;
  options: ServiceOptions;
}

export type PublicHandler = (ctx: Ctx) => Promise<Reply> | Reply;
export type UserHandler = (ctx: Ctx, account: Account) => Promise<Reply> | Reply;

interface Route {
  method: string;
  segments: string[];
  handler: (ctx: Ctx, account: Account | null) => Promise<Reply> | Reply;
  needsUser: boolean;
}

export interface Match {
  route: Route;
  params: Record<string, string>;
}

/** Path patterns use ":name" segments; each segment is percent-decoded on its own. */
export class Router {
  private readonly routes: Route[] = [];

  public(method: string, pattern: string, handler: PublicHandler): this {
    this.routes.push({ method, segments: split(pattern), handler: (ctx) => handler(ctx), needsUser: false });
    return this;
  }

  user(method: string, pattern: string, handler: UserHandler): this {
    this.routes.push({
      method,
      segments: split(pattern),
      handler: (ctx, account) => handler(ctx, account!),
      needsUser: true,
    });
    return this;
  }

  /** The matching route, 405 when only the method differs, or null. */
  match(method: string, path: string): Match | null {
    const parts = split(path);
    let pathMatched = false;
    for (const route of this.routes) {
      const params = matchSegments(route.segments, parts);
      if (!params) continue;
      pathMatched = true;
      if (route.method === method) return { route, params };
    }
    if (pathMatched) throw new HttpError(405, "Method Not Allowed");
    return null;
  }
}

function split(path: string): string[] {
  return path.split("/").filter((s, i) => i > 0 || s !== "");
}

function matchSegments(pattern: string[], parts: string[]): Record<string, string> | null {
  if (pattern.length !== parts.length) return null;
  const params: Record<string, string> = {};
  for (let i = 0; i < pattern.length; i++) {
    const p = pattern[i]!;
    const raw = parts[i]!;
    if (p.startsWith(":")) {
      let decoded: string;
      try {
        decoded = decodeURIComponent(raw);
      } catch {
        return null;
      }
      if (decoded === "") return null;
      params[p.slice(1)] = decoded;
    } else if (p !== raw) {
      return null;
    }
  }
  return params;
}

export function intParam(ctx: Ctx, name: string): number {
  const raw = ctx.params[name] ?? "";
  if (!/^[1-9]\d{0,15}$/.test(raw)) throw new HttpError(404, "资源不存在");
  return Number(raw);
}
