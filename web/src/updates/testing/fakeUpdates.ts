// Fakes for the update tests: an updater port whose results the test releases step by step.
import { vi } from "vitest";

import type { UpdatePorts } from "../updateController";
import type { UpdatePolicy } from "../../api/contracts/updatePolicy";
import type { UpdateDownloadEvent, UpdateHandle } from "../updaterPlugin";

export interface FakeUpdate extends UpdateHandle {
  download: ReturnType<typeof vi.fn<(onEvent: (event: UpdateDownloadEvent) => void) => Promise<void>>>;
  install: ReturnType<typeof vi.fn<() => Promise<void>>>;
  close: ReturnType<typeof vi.fn<() => Promise<void>>>;
}

/** An offered update whose download and install answer as the test says (resolve at once by default). */
export function fakeUpdate(fields: Partial<Pick<UpdateHandle, "version" | "currentVersion" | "body" | "rid">> = {}) {
  const update: FakeUpdate = {
    rid: fields.rid ?? 7,
    currentVersion: fields.currentVersion ?? "0.1.48",
    version: fields.version ?? "0.1.49",
    date: "2025-01-01T00:00:00Z",
    body: fields.body === undefined ? "修复若干问题" : fields.body,
    rawJson: {},
    download: vi.fn(async () => {}),
    install: vi.fn(async () => {}),
    close: vi.fn(async () => {}),
  };
  return update;
}

export const NOT_REQUIRED: UpdatePolicy = { required: false, minimum_version: null, reason: "" };
export const REQUIRED: UpdatePolicy = { required: true, minimum_version: "0.2.0", reason: "当前版本已停止服务。" };

export interface FakePortOptions {
  enabled?: boolean;
  getVersion?: () => Promise<string>;
  policy?: () => Promise<UpdatePolicy>;
  check?: () => Promise<UpdateHandle | null>;
}

/** Ports whose answers are mocks the test can re-program; by default in the shell, current, not required. */
export function fakePorts(options: FakePortOptions = {}) {
  return {
    enabled: options.enabled ?? true,
    getVersion: vi.fn(options.getVersion ?? (async () => "0.1.48")),
    policy: vi.fn(options.policy ?? (async () => NOT_REQUIRED)),
    check: vi.fn(options.check ?? (async (): Promise<UpdateHandle | null> => null)),
  } satisfies UpdatePorts;
}

/** Lets every already-settled promise callback run. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i += 1) await Promise.resolve();
}
