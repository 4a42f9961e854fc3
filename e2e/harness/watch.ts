// Watching what the window shows between two steps of a test: a page-side observer checks named
// conditions on every change of the page (before it is painted), so a state shown for a single frame
// is still caught. The conditions are fixed here: the page's security policy allows no code from text.
import type { Browser } from "./browser";

export type WatchName =
  /** The home screen's greeting while the header names a conversation. */
  | "welcomeUnderConversation"
  /** The watched question shown in more than one row. */
  | "questionTwice"
  /** "任务已完成" in the composer's status slot. */
  | "finishedInStatus"
  /** "任务已完成" in the status slot together with a "停止" button. */
  | "finishedWithStop"
  /** "正在提交任务" anywhere in the window. */
  | "submitting"
  /** The operation issue block of the composer ("上次提交结果"). */
  | "lastResultIssue"
  /** A reply counting its running time ("已运行 …") while the status slot offers no "停止". */
  | "runningWithoutStop"
  /** "任务进行中" in the status slot after it had named the run "研究进行中". */
  | "researchCalledTask"
  /** More than one decision card ("需求确认") in the window at once. */
  | "decisionTwice";

export interface WatchOptions {
  /** The question "questionTwice" counts. */
  question?: string;
}

/** Starts watching; a later call starts afresh. */
export async function watchPage(browser: Browser, names: WatchName[], options: WatchOptions = {}): Promise<void> {
  await browser.execute(
    (watched: string[], question: string) => {
      type Hits = Record<string, string>;
      const holder = window as unknown as { __liveWatch?: { hits: Hits; stop: () => void } };
      holder.__liveWatch?.stop();
      const hits: Hits = {};
      let researchNamed = false;
      const statusText = () => {
        const footer = document.querySelector("footer.tsw-composer-wrap");
        if (!footer) return "";
        return Array.from(footer.children)
          .filter((child) => !child.matches(".tsw-composer, .tsw-composer-chips, .tsw-upload-summary"))
          .map((child) => (child as HTMLElement).innerText ?? child.textContent ?? "")
          .join(" ");
      };
      const checks: Record<string, () => string | null> = {
        welcomeUnderConversation: () => {
          const title = document.querySelector("h1.tsw-header-title")?.textContent ?? "";
          const greeting = Array.from(document.querySelectorAll("h1")).some(
            (h) => h.textContent === "今天想探索什么？",
          );
          return greeting && title !== "" && title !== "开始新任务" ? `welcome under ${title}` : null;
        },
        questionTwice: () => {
          const rows = Array.from(document.querySelectorAll('.message-list [data-side="user"]')).filter((row) =>
            (row.textContent ?? "").includes(question),
          );
          return rows.length > 1 ? `${rows.length} rows of the question` : null;
        },
        finishedInStatus: () => {
          const text = statusText();
          return text.includes("任务已完成") ? text : null;
        },
        finishedWithStop: () => {
          const text = statusText();
          return text.includes("任务已完成") && text.includes("停止") ? text : null;
        },
        submitting: () => {
          const text = document.body.innerText ?? "";
          return text.includes("正在提交任务") ? "正在提交任务" : null;
        },
        runningWithoutStop: () => {
          const running = Array.from(
            document.querySelectorAll('.message-list section[aria-label="任务过程"] > button.agent-activity-toggle'),
          ).some((toggle) => (toggle.textContent ?? "").startsWith("已运行"));
          const footer = document.querySelector("footer.tsw-composer-wrap");
          const stop = Array.from(footer?.querySelectorAll("button") ?? []).some((b) => b.textContent === "停止");
          return running && !stop ? `running without 停止; the slot showed: ${statusText()}` : null;
        },
        researchCalledTask: () => {
          const text = statusText();
          if (text.includes("研究进行中")) researchNamed = true;
          return researchNamed && text.includes("任务进行中") ? text : null;
        },
        decisionTwice: () => {
          const cards = document.querySelectorAll("section.request-decision-card").length;
          return cards > 1 ? `${cards} decision cards` : null;
        },
        lastResultIssue: () => {
          const issue = document.querySelector(".composer-operation-issue");
          return issue ? (issue.textContent ?? "") : null;
        },
      };
      const check = () => {
        for (const name of watched) {
          if (hits[name] !== undefined) continue;
          const hit = checks[name]?.();
          if (hit) hits[name] = hit;
        }
      };
      const observer = new MutationObserver(check);
      observer.observe(document.documentElement, {
        subtree: true,
        childList: true,
        characterData: true,
        attributes: true,
      });
      check();
      holder.__liveWatch = { hits, stop: () => observer.disconnect() };
    },
    names,
    options.question ?? "",
  );
}

/** What the watch caught since it started: condition name → what the window showed. */
export async function watchHits(browser: Browser): Promise<Record<string, string>> {
  return browser.execute(() => {
    const holder = window as unknown as { __liveWatch?: { hits: Record<string, string> } };
    return { ...(holder.__liveWatch?.hits ?? {}) };
  });
}
