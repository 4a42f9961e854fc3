import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { registerAccountRoutes } from "./account/routes.js";
import { registerAuthRoutes } from "./auth/routes.js";
import { sleep } from "./clock.js";
import { registerControlRoutes } from "./control/routes.js";
import { takeFault } from "./control/faults.js";
import { registerConversationRoutes } from "./conversations/routes.js";
import { registerFileRoutes } from "./conversations/files.js";
import { HttpError } from "./http/errors.js";
import { json, writeReply, type Reply } from "./http/reply.js";
import { Router, type Ctx, type ServiceOptions } from "./http/router.js";
import { registerPaperRoutes } from "./papers/routes.js";
import { registerRequestRoutes } from "./requests/routes.js";
import { registerRunRoutes } from "./runs/routes.js";
import { registerSkillRoutes } from "./skills/routes.js";
import { ServiceState, type Fault } from "./state/store.js";
import type { Account } from "./state/types.js";
import { belowMinimum, registerUpdateRoutes, updateRequiredDetail, VERSION_HEADER } from "./updates/routes.js";

export const LOOPBACK = "127.0.0.1";

export interface StartOptions {
  port?: number;
  control?: boolean;
  eventDelayMs?: number;
  log?: boolean;
}

export class DevService {
  state = new ServiceState();
  private readonly api = new Router();
  private readonly control = new Router();
  readonly options: ServiceOptions;
  private readonly server: Server;
  private readonly log: boolean;
  private offlineTimer: ReturnType<typeof setTimeout> | null = null;

  private constructor(options: StartOptions) {
    this.options = { control: options.control ?? false, eventDelayMs: options.eventDelayMs ?? 250 };
    this.log = options.log ?? false;
    registerAuthRoutes(this.api);
    registerConversationRoutes(this.api);
    registerFileRoutes(this.api);
    registerRunRoutes(this.api);
    registerRequestRoutes(this.api);
    registerSkillRoutes(this.api);
    registerPaperRoutes(this.api);
    registerAccountRoutes(this.api);
    registerUpdateRoutes(this.api);
    if (this.options.control)
      registerControlRoutes(this.control, {
        reset: () => this.reset(),
        goOffline: (ms) => this.goOffline(ms),
      });
    this.server = createServer((req, res) => {
      void this.handle(req, res);
    });
    this.server.keepAliveTimeout = 5_000;
    // A large upload on a slow machine may take longer than Node's default five minutes per request.
    this.server.requestTimeout = 0;
  }

  static async start(options: StartOptions = {}): Promise<DevService> {
    const service = new DevService(options);
    await new Promise<void>((resolve, reject) => {
      service.server.once("error", reject);
      service.server.listen(options.port ?? 18000, LOOPBACK, () => resolve());
    });
    return service;
  }

  get port(): number {
    return (this.server.address() as AddressInfo).port;
  }

  get origin(): string {
    return `http://${LOOPBACK}:${this.port}`;
  }

  /** Back to the seeded state; live runs stop and their streams are cut. */
  reset(): void {
    const old = this.state;
    this.state = new ServiceState();
    old.dispose();
  }

  /**
   * Stops listening and cuts every open connection (live streams too) for `ms`, then listens on the same
   * port again: the client meets a refused connection, as with a service that is down. Runs go on.
   */
  goOffline(ms: number): void {
    if (this.offlineTimer) return;
    const port = this.port;
    this.server.close();
    this.server.closeAllConnections();
    this.offlineTimer = setTimeout(() => {
      this.offlineTimer = null;
      this.server.listen(port, LOOPBACK);
    }, ms);
  }

  async close(): Promise<void> {
    if (this.offlineTimer) clearTimeout(this.offlineTimer);
    this.offlineTimer = null;
    this.state.dispose();
    this.server.closeAllConnections();
    await new Promise<void>((resolve) => this.server.close(() => resolve()));
  }

  private async handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const started = Date.now();
    const method = req.method ?? "GET";
    const url = new URL(req.url ?? "/", "http://127.0.0.1");
    const ctx: Ctx = {
      req,
      res,
      method,
      path: url.pathname,
      query: url.searchParams,
      params: {},
      state: this.state,
      options: this.options,
    };
    let reply: Reply;
    try {
      reply = await this.dispatch(ctx, url.search);
    } catch (error) {
      reply = this.failure(error);
    }
    if (reply.kind !== "taken") {
      // A request body nobody read must not hold the connection.
      req.resume();
    }
    writeReply(res, reply);
    if (this.log) {
      // Never the headers: they carry the bearer token.
      res.once("close", () =>
        process.stdout.write(`${method} ${url.pathname} ${res.statusCode} ${Date.now() - started}ms\n`),
      );
    }
  }

  private async dispatch(ctx: Ctx, search: string): Promise<Reply> {
    if (ctx.path.startsWith("/__control/")) {
      if (!this.options.control) throw new HttpError(404, "Not Found");
      const match = this.control.match(ctx.method, ctx.path);
      if (!match) throw new HttpError(404, "Not Found");
      ctx.params = match.params;
      return match.route.handler(ctx, null);
    }

    const call = ctx.state.recordReceipt({
      method: ctx.method,
      path: ctx.path,
      port: ctx.req.socket.remotePort ?? 0,
      cookies: cookieNames(ctx.req.headers.cookie),
    });
    ctx.res.once("close", () => {
      if (!ctx.res.writableFinished) call.abandon();
    });
    try {
      return await this.answer(ctx, search);
    } finally {
      call.end();
    }
  }

  private async answer(ctx: Ctx, search: string): Promise<Reply> {
    const fault = takeFault(ctx.state.faults, ctx.method, ctx.path, search);
    if (fault) {
      if (fault.hold) await ctx.state.holdCall();
      if (fault.delayMs > 0) await sleep(fault.delayMs);
      if (fault.status !== null && !fault.after) return this.faultReply(ctx, fault);
    }
    if (fault?.after) {
      // The service did the work; only its answer is lost.
      try {
        const done = await this.route(ctx);
        if (done.kind === "taken") return done;
      } catch {
        // The route's own refusal is replaced like any answer.
      }
      return this.faultReply(ctx, fault);
    }
    return this.route(ctx);
  }

  private async route(ctx: Ctx): Promise<Reply> {
    const version = ctx.req.headers[VERSION_HEADER];
    if (
      ctx.path !== "/api/desktop/update-policy" &&
      belowMinimum(ctx.state.updatePolicy, Array.isArray(version) ? version[0] : version)
    ) {
      throw new HttpError(426, updateRequiredDetail(ctx.state.updatePolicy));
    }

    const match = this.api.match(ctx.method, ctx.path);
    if (!match) throw new HttpError(404, "Not Found");
    ctx.params = match.params;
    const account = match.route.needsUser ? this.authenticate(ctx) : null;
    return match.route.handler(ctx, account);
  }

  private authenticate(ctx: Ctx): Account {
    const header = ctx.req.headers.authorization ?? "";
    const token = /^Bearer\s+(\S+)\s*$/i.exec(header)?.[1];
    const challenge = { "WWW-Authenticate": "Bearer" };
    if (!token) throw new HttpError(401, "Not authenticated", challenge);
    const found = ctx.state.resolveToken(token);
    if (found === "unknown" || found === "revoked") throw new HttpError(401, "无效的访问令牌", challenge);
    return found;
  }

  private faultReply(ctx: Ctx, fault: Fault): Reply {
    if (fault.status === 0) {
      ctx.req.socket.destroy();
      return { kind: "taken" };
    }
    const status = fault.status!;
    if (fault.body === undefined) {
      return { kind: "json", status, body: { detail: `injected fault ${status}` }, headers: fault.headers };
    }
    if (typeof fault.body === "string") {
      return {
        kind: "text",
        status,
        body: fault.body,
        contentType: fault.headers["Content-Type"] ?? "text/plain; charset=utf-8",
      };
    }
    return { kind: "json", status, body: fault.body, headers: fault.headers };
  }

  private failure(error: unknown): Reply {
    if (error instanceof HttpError) {
      return { kind: "json", status: error.status, body: { detail: error.detail }, headers: error.headers };
    }
    process.stderr.write(`devservice: unhandled error: ${error instanceof Error ? error.stack : String(error)}\n`);
    return json({ detail: "Internal Server Error" }, 500);
  }
}

/** The names in a Cookie header, in order. */
function cookieNames(header: string | undefined): string[] {
  if (!header) return [];
  return header
    .split(";")
    .map((pair) => pair.split("=")[0]!.trim())
    .filter((name) => name !== "");
}
