import { errorText } from "../lib/errorText";
import { StaleGuard, StoreBase } from "../lib/storeBase";
import { INSTALLING_REFUSAL_TEXT } from "./updateBlockerTexts";
import type { UpdatePolicy } from "../api/contracts/updatePolicy";
import type { UpdateHandle } from "./updaterPlugin";
import { initialUpdateSnapshot, type UpdateSnapshot } from "./updateSnapshot";

/** What the controller needs from the outside world; the environment's ports are built in updatePorts.ts. */
export interface UpdatePorts {
  readonly enabled: boolean;
  getVersion(): Promise<string>;
  policy(): Promise<UpdatePolicy>;
  check(): Promise<UpdateHandle | null>;
}

/** A blocker answers the text that holds the installation, or nothing when its screen has no open work. */
export type UpdateBlocker = () => string | null | undefined;

const BUSY_PHASES: ReadonlySet<UpdateSnapshot["phase"]> = new Set(["checking", "downloading", "ready", "installing"]);

function sameTexts(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((text, index) => text === b[index]);
}

async function closeQuietly(handle: UpdateHandle | null): Promise<void> {
  // Releasing a handle is housekeeping; its failure must not turn into an update failure.
  if (handle) await handle.close().catch(() => undefined);
}

/**
 * The update store: asks the service whether this version is still allowed, asks the updater for a newer
 * signed package, downloads it and hands over to the installer once no screen holds unfinished work.
 * Methods are bound so screens and service clients can pass them around as callbacks.
 */
export class UpdateController extends StoreBase<UpdateSnapshot> {
  private readonly blockers = new Set<UpdateBlocker>();
  private update: UpdateHandle | null = null;
  private started = false;
  // Raised by every check, so results of an older check or download are recognised and dropped.
  private readonly checks = new StaleGuard();
  /** Counts policy questions and 426 policies; only the newest may set the policy. */
  private policyReads = 0;

  constructor(private readonly ports: UpdatePorts) {
    super(initialUpdateSnapshot(ports.enabled));
  }

  protected override publish(changes: Partial<UpdateSnapshot>): void {
    this.replace(Object.freeze({ ...this.snapshot, ...changes }));
  }

  readonly start = async (): Promise<void> => {
    if (this.started) return;
    this.started = true;
    try {
      this.publish({ currentVersion: await this.ports.getVersion() });
    } catch (error) {
      this.publish({ issue: `应用版本读取失败：${errorText(error)}` });
    }
    if (this.ports.enabled) await this.check();
  };

  readonly check = async (): Promise<void> => {
    if (!this.ports.enabled || BUSY_PHASES.has(this.snapshot.phase)) return;
    void this.refreshPolicy();
    const generation = this.checks.begin();
    const previous = this.update;
    this.update = null;
    this.publish({
      phase: "checking",
      issue: null,
      notice: false,
      version: null,
      notes: "",
      receivedBytes: 0,
      totalBytes: null,
    });
    try {
      await closeQuietly(previous);
      const found = await this.ports.check();
      if (!this.checks.isCurrent(generation)) {
        await closeQuietly(found);
        return;
      }
      this.update = found;
      if (found) {
        this.publish({
          phase: "available",
          version: found.version,
          currentVersion: found.currentVersion,
          notes: found.body ?? "",
          notice: true,
        });
      } else {
        this.publish({ phase: "current" });
      }
    } catch (error) {
      if (!this.checks.isCurrent(generation)) return;
      this.publish({ phase: "idle", issue: `检查更新失败：${errorText(error)}`, notice: true });
    }
  };

  readonly refreshPolicy = async (): Promise<void> => {
    if (!this.ports.enabled) return;
    const asked = ++this.policyReads;
    // An answer to an earlier question says nothing once a newer policy came in (a 426 answer's).
    const newest = () => asked === this.policyReads;
    try {
      const policy = await this.ports.policy();
      if (newest()) this.adoptPolicy(policy);
    } catch (error) {
      if (newest()) this.publish({ policyIssue: `版本策略检查失败：${errorText(error)}` });
    }
  };

  readonly setPolicy = (policy: UpdatePolicy): void => {
    this.policyReads += 1;
    this.adoptPolicy(policy);
  };

  private adoptPolicy(policy: UpdatePolicy): void {
    this.publish({ required: policy, policyIssue: null });
  }

  readonly download = async (): Promise<void> => {
    const update = this.update;
    if (!update || this.snapshot.phase !== "available") return;
    const generation = this.checks.token;
    const current = () => this.checks.isCurrent(generation);
    this.publish({ phase: "downloading", issue: null, notice: false, receivedBytes: 0, totalBytes: null });
    try {
      await update.download((event) => {
        if (!current() || this.snapshot.phase !== "downloading") return;
        if (event.event === "Started") this.publish({ totalBytes: event.data.contentLength });
        else if (event.event === "Progress") {
          this.publish({ receivedBytes: this.snapshot.receivedBytes + event.data.chunkLength });
        }
      });
      if (!current()) return;
      this.refreshBlockers();
      this.publish({ phase: "ready", notice: true });
    } catch (error) {
      if (!current()) return;
      // The offered update stays, so the user can download it again.
      this.publish({ phase: "available", issue: `下载或校验更新失败：${errorText(error)}`, notice: true });
    }
  };

  readonly install = async (): Promise<void> => {
    const update = this.update;
    if (!update || this.snapshot.phase !== "ready") return;
    if (this.refreshBlockers().length > 0) {
      this.publish({ issue: "安装已延期，请先处理下方未完成内容，再点击安装。" });
      return;
    }
    this.publish({ phase: "installing", issue: null, notice: false });
    try {
      await update.install();
    } catch (error) {
      this.publish({ phase: "ready", issue: `安装未启动：${errorText(error)}`, notice: true });
    }
  };

  readonly postpone = (): void => {
    if (this.snapshot.notice) this.publish({ notice: false });
  };

  readonly registerBlocker = (blocker: UpdateBlocker): (() => void) => {
    // A wrapper per registration, so the same function registered twice needs two releases.
    const entry: UpdateBlocker = () => blocker();
    this.blockers.add(entry);
    this.refreshBlockers();
    let released = false;
    return () => {
      if (released) return;
      released = true;
      this.blockers.delete(entry);
      this.refreshBlockers();
    };
  };

  readonly beginLocalOperation = (text: string): (() => void) => {
    if (this.snapshot.phase === "installing") throw new Error(INSTALLING_REFUSAL_TEXT);
    return this.registerBlocker(() => text);
  };

  readonly refreshBlockers = (): readonly string[] => {
    const texts: string[] = [];
    for (const blocker of this.blockers) {
      const text = blocker();
      if (typeof text === "string" && text !== "" && !texts.includes(text)) texts.push(text);
    }
    if (sameTexts(texts, this.snapshot.blockers)) return this.snapshot.blockers;
    const blockers = Object.freeze(texts);
    this.publish({ blockers });
    return blockers;
  };
}
