// Benchmark (not a test): how many components render for each streamed piece of a reply, in the whole
// signed-in frame (sidebar, account area, settings, the chat workspace and its header and panels) over the
// real conversation, account and paper stores, the conversation store fed a run stream one piece a frame.
// A piece changes only the reply's text, so only the conversation's own rows should draw again.
import "./domSetup";
import "./windowGlobals";
import { takeRenderCounts } from "./renderCounts";

import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";

import type { AccountRuntimeOptions } from "../../web/src/account/store/accountTypes";
import { createAccountRuntime } from "../../web/src/account/store/accountRuntime";
import type { SessionUser } from "../../web/src/api/contracts/userRecords";
import { DesktopFrame } from "../../web/src/app/frame/DesktopFrame";
import { FrameBatch } from "../../web/src/lib/frameBatch";
import { PaperRuntime, type PaperPorts } from "../../web/src/paper/paperRuntime";
import type { ConversationDetail, RunEvent } from "../../web/src/runs/protocol/records";
import { createConversationRuntime } from "../../web/src/runs/store/conversationRuntime";
import type { RunEventsHandler } from "../../web/src/runs/transport/runStreamClient";
import { AT, message, runEvent } from "../../web/src/runs/testing/fixtures";
import type { AuthSession, SessionSnapshot } from "../../web/src/session/sessionTypes";
import { IdleRequestClient } from "../../web/src/test/idleRequestClient";

// Quick mode (`make test`): only that the bench still runs to the end.
const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const FINISHED = QUICK ? 10 : 60;
const DELTAS = QUICK ? 40 : 400;
// The first pieces grow the new reply's row from its placeholder; they are not counted.
const SETTLE = 5;
const CONVERSATIONS = 30;
const ACTIVE = 10;

// The components outside the conversation's rows, in the order they are printed.
const OUTSIDE = [
  "DesktopFrame",
  "DesktopSidebar",
  "ConversationSidebar",
  "AccountArea",
  "ResizeHandle",
  "SettingsCentre",
  "UpdateNotice",
  "ChatWorkspace",
  "ChatHeader",
  "ChatInputHeader",
  "ChatContextPanel",
  "WorkspaceNotices",
  "SkillComposer",
  "TaskPanel",
];

/** A service that never answers: the bench measures the drawing, not the account or paper screens. */
function silent<T extends object>(): T {
  return new Proxy({}, { get: () => new Proxy(() => new Promise(() => {}), { get: () => () => new Promise(() => {}) }) }) as T;
}

const user: SessionUser = { id: 7, username: "demo", school_id: 3, school_name: "示例医学院", school_selection_confirmed: true };

const signedIn: SessionSnapshot = Object.freeze({ status: "authenticated", user, message: null });
const session: AuthSession = {
  loginMethod: "password",
  subscribe: () => () => {},
  getSnapshot: () => signedIn,
  bootstrap: async () => {},
  sendSmsCode: async () => {},
  smsLogin: async () => {},
  login: async () => {},
  logout: async () => {},
  retry: async () => {},
  updateAuthenticatedUser: () => {},
  listSchools: async () => [],
  selectSchool: async () => {},
};

function conversation(id: number): ConversationDetail {
  const messages = [];
  for (let i = 0; i < FINISHED / 2; i++) {
    messages.push(message({ id: 1000 + 2 * i, role: "user", content: `问题 ${i + 1}` }));
    messages.push(message({ id: 1001 + 2 * i, role: "assistant", content: `## 结果 ${i + 1}\n\n效应量约为 **0.42**。` }));
  }
  return { id, title: `对话 ${id}`, updated_at: AT, messages, tasks: [], runs: [] } as unknown as ConversationDetail;
}

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

async function main() {
  let frameDue: (() => void) | null = null;
  const frames = new FrameBatch({
    next: (callback) => {
      frameDue = callback;
      return () => (frameDue = null);
    },
  });
  let push!: RunEventsHandler;
  let finish!: () => void;
  const streamEnded = new Promise<void>((resolve) => (finish = resolve));
  const runtime = createConversationRuntime({
    source: "academic",
    frames,
    ports: {
      conversation: {
        listConversations: async () =>
          Array.from({ length: CONVERSATIONS }, (_, i) => ({ id: i + 1, title: `对话 ${i + 1}`, updated_at: AT })),
        getConversation: async (id: number) => conversation(id),
        createConversation: async () => ({}),
        renameConversation: async () => ({}),
        deleteConversation: async () => undefined,
        unlockResearchResult: async () => undefined,
      },
      artifact: silent(),
      run: silent(),
      background: silent(),
      stream: {
        async sendConversationMessage(_id, _body, onEvents) {
          push = onEvents;
          await streamEnded;
          return { mode: "stream", runId: "run-1" };
        },
      },
      onAccountChanged: async () => undefined,
    },
  });
  const accountRuntime = createAccountRuntime({ ports: silent<AccountRuntimeOptions["ports"]>() });
  const paperRuntime = new PaperRuntime(silent<PaperPorts>());

  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  flushSync(() =>
    root.render(
      <DesktopFrame
        session={session}
        runtime={runtime}
        accountRuntime={accountRuntime}
        paperRuntime={paperRuntime}
        requestClient={new IdleRequestClient()}
        skillClient={{ list: async () => ({ items: [] }) }}
        user={user}
      />,
    ),
  );
  await tick();
  await runtime.selectConversation(ACTIVE);
  await tick();

  const sending = runtime.sendMessage({ target: { type: "existing", conversationId: ACTIVE }, content: "最后的问题" });
  while (push === undefined) await tick();
  const ids = { user_message_id: 1, assistant_message_id: 2 };
  const event = (seq: number, events: RunEvent) => push([{ ...events, seq }]);
  await event(1, runEvent("run.started", 1, { transport: "stream", status: "running", ...ids }));
  await tick();

  let counted = takeRenderCounts();
  for (let i = 0; i < DELTAS + SETTLE; i++) {
    if (i === SETTLE) counted = takeRenderCounts();
    await event(i + 2, runEvent("content.delta", 0, { assistant_message_id: 2, delta: `第 ${i + 1} 段结果，p = 0.003。` }));
    const due = frameDue as (() => void) | null;
    due?.();
    await tick();
  }
  counted = takeRenderCounts();
  await event(DELTAS + SETTLE + 2, runEvent("run.completed", 0, { assistant_message_id: 2 }));
  finish();
  await sending.catch(() => undefined);
  root.unmount();
  runtime.dispose();
  accountRuntime.dispose();

  const per = (name: string) => ((counted.renders.get(name) ?? 0) / DELTAS).toFixed(2);
  const all = [...counted.renders.values()].reduce((sum, count) => sum + count, 0);
  console.log(`signed-in frame: ${DELTAS} streamed pieces of a reply, ${FINISHED} finished messages, ${CONVERSATIONS} in the list`);
  console.log(`  commits per piece ${(counted.commits / DELTAS).toFixed(2)}, component renders per piece ${(all / DELTAS).toFixed(1)}`);
  console.log(`  renders per piece outside the conversation's rows:`);
  for (const name of OUTSIDE) console.log(`    ${name.padEnd(20)} ${per(name)}`);
  const rest = [...counted.renders.entries()]
    .filter(([name]) => !OUTSIDE.includes(name))
    .sort((a, b) => b[1] - a[1])
    .slice(0, 12)
    .map(([name, count]) => `${name} ${(count / DELTAS).toFixed(2)}`);
  console.log(`  most rendered elsewhere: ${rest.join(", ")}`);
}

void main();
