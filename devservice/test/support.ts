import { DevService } from "../src/server.js";

export type Json = Record<string, any>;

export interface Harness {
  service: DevService;
  base: string;
  call(
    method: string,
    path: string,
    opts?: { token?: string | null; body?: unknown; headers?: Record<string, string> },
  ): Promise<Response>;
  json(
    method: string,
    path: string,
    opts?: { token?: string | null; body?: unknown },
  ): Promise<{ status: number; body: any }>;
  control(path: string, body?: unknown, method?: string): Promise<any>;
  login(username?: string, password?: string): Promise<string>;
  close(): Promise<void>;
}

export async function startHarness(eventDelayMs = 2): Promise<Harness> {
  const service = await DevService.start({ port: 0, control: true, eventDelayMs });
  const base = service.origin;
  const call: Harness["call"] = (method, path, opts = {}) => {
    const headers: Record<string, string> = { ...opts.headers };
    if (opts.token) headers.Authorization = `Bearer ${opts.token}`;
    let body: string | FormData | undefined;
    if (opts.body instanceof FormData) body = opts.body;
    else if (opts.body !== undefined) {
      headers["Content-Type"] = "application/json";
      body = JSON.stringify(opts.body);
    }
    return fetch(base + path, { method, headers, body });
  };
  const asJson: Harness["json"] = async (method, path, opts) => {
    const res = await call(method, path, opts);
    const text = await res.text();
    return { status: res.status, body: text === "" ? undefined : JSON.parse(text) };
  };
  const harness: Harness = {
    service,
    base,
    call,
    json: asJson,
    async control(path, body, method = "POST") {
      const res = await asJson(method, `/__control/${path}`, { body });
      if (res.status !== 200) throw new Error(`control ${path}: ${res.status} ${JSON.stringify(res.body)}`);
      return res.body;
    },
    async login(username = "demo", password = "demo-pass") {
      const res = await asJson("POST", "/api/auth/login", { body: { username, password } });
      if (res.status !== 200) throw new Error(`login failed: ${res.status}`);
      return res.body.access_token as string;
    },
    close: () => service.close(),
  };
  return harness;
}

export interface Frame {
  event: string | null;
  id: string | null;
  data: string;
}

/** Splits an event-stream body into frames (LF framing, as the service writes it). */
export function parseFrames(text: string): Frame[] {
  return text
    .split("\n\n")
    .filter((block) => block.trim() !== "")
    .map((block) => {
      const frame: Frame = { event: null, id: null, data: "" };
      const data: string[] = [];
      for (const line of block.split("\n")) {
        if (line.startsWith(":")) continue;
        const [field, ...rest] = line.split(":");
        const value = rest.join(":").replace(/^ /, "");
        if (field === "event") frame.event = value;
        else if (field === "id") frame.id = value;
        else if (field === "data") data.push(value);
      }
      frame.data = data.join("\n");
      return frame;
    })
    .filter((f) => f.event !== null || f.data !== "");
}

export function eventsOf(text: string): Json[] {
  return parseFrames(text).map((f) => JSON.parse(f.data));
}

export async function waitFor<T>(probe: () => Promise<T | undefined | null | false>, timeoutMs = 5000): Promise<T> {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > until) throw new Error("timed out waiting");
    await new Promise((r) => setTimeout(r, 10));
  }
}

export const TERMINAL = ["run.completed", "run.failed", "run.cancelled"];
