// A request flow over in-memory ports: a conversation store, paper store and draft store a test can
// drive, a request client of spies, and a scheduler the test releases by hand.
import { vi } from "vitest";

import type { ClarificationRequest } from "../../api/clients/requestClient";
import type { ConversationDetail } from "../../runs/protocol/records";
import { StoreBase } from "../../lib/storeBase";
import { FakeScheduler, settle } from "../../runs/testing/fakeScheduler";
import { createRequestFlow, type RequestFlow } from "../requestFlow";
import type {
  FlowActivity,
  FlowConversationIssue,
  FlowConversationPort,
  FlowConversationSnapshot,
  FlowDraft,
  FlowDraftAction,
  FlowPaperPort,
  FlowPaperSnapshot,
  RequestFlowPorts,
} from "../requestFlowTypes";

export { settle };

export function requestRecord(overrides: Partial<ClarificationRequest> = {}): ClarificationRequest {
  return {
    request_id: "key-1",
    conversation_id: 10,
    revision: 1,
    status: "ready",
    input: { content: "问题", attachments: [], skill_codes: [] },
    decision: { action: "chat", summary: "将直接回答这个问题。" },
    chapter_selection: null,
    selected_skills: [],
    selected_template: null,
    task_id: null,
    error: null,
    ...overrides,
  };
}

export function conversationDetail(id: number, overrides: Partial<ConversationDetail> = {}): ConversationDetail {
  return { id, messages: [], tasks: [], runs: [], ...overrides };
}

export class FakeConversations extends StoreBase<FlowConversationSnapshot> implements FlowConversationPort {
  nextId = 50;

  constructor() {
    super({ activeConversationId: null, activeConversation: null, activityByConversationId: new Map(), issue: null });
  }

  set(changes: Partial<FlowConversationSnapshot>): void {
    this.publish(changes);
  }

  open(id: number | null, detail: Partial<ConversationDetail> = {}): void {
    this.set({ activeConversationId: id, activeConversation: id === null ? null : conversationDetail(id, detail) });
  }

  setActivity(conversationId: number, activity: FlowActivity | null): void {
    const map = new Map(this.snapshot.activityByConversationId);
    if (activity) map.set(conversationId, activity);
    else map.delete(conversationId);
    this.set({ activityByConversationId: map });
  }

  setIssue(issue: FlowConversationIssue | null): void {
    this.set({ issue });
  }

  readonly createConversation = vi.fn(async (_input: { source: string; schoolName: string | null }) => {
    const id = this.nextId++;
    this.open(id);
    return id;
  });
  readonly selectConversation = vi.fn(async (id: number) => {
    if (this.snapshot.activeConversationId !== id) this.open(id);
  });
  readonly sendMessage = vi.fn<FlowConversationPort["sendMessage"]>(async (input) => {
    input.onAccepted();
    return 1;
  });
}

export class FakePaper extends StoreBase<FlowPaperSnapshot> implements FlowPaperPort {
  workActive = false;

  constructor() {
    super({ workspace: null, options: null, issue: null });
  }

  readonly freshContext = vi.fn(async () =>
    this.snapshot.workspace?.project ? { project_id: this.snapshot.workspace.project.project_id } : null,
  );
  readonly refresh = vi.fn(async () => this.snapshot.workspace);
  readonly isWorkActive = () => this.workActive;

  set(changes: Partial<FlowPaperSnapshot>, workActive = this.workActive): void {
    this.workActive = workActive;
    this.publish(changes);
  }
}

export function emptyDraft(conversationId: number | null = null): FlowDraft {
  return { conversationId, revision: 0, content: "", attachments: [], selectedSkills: [], paper: null };
}

/** The draft's side of a submission, with the revision guards of the real store. */
export class FakeDrafts {
  draft: FlowDraft = emptyDraft();
  submission: FlowDraft | null = null;
  readonly ended: boolean[] = [];
  readonly actions: FlowDraftAction[] = [];

  type(content: string, changes: Partial<FlowDraft> = {}): void {
    this.draft = { ...this.draft, ...changes, content, revision: this.draft.revision + 1 };
  }

  readonly port = {
    current: () => this.draft,
    dispatch: (action: FlowDraftAction) => {
      this.actions.push(action);
      const d = this.draft;
      const bump = (next: FlowDraft) => (this.draft = { ...next, revision: d.revision + 1 });
      switch (action.type) {
        case "clear":
          bump(emptyDraft(d.conversationId));
          break;
        case "bind-submission":
          if (d.conversationId === null && d.revision === action.expectedRevision)
            bump({ ...d, conversationId: action.conversationId });
          break;
        case "restore-submission":
          if (d.conversationId === action.conversationId && d.revision === action.expectedRevision) {
            bump({ ...action.draft, conversationId: d.conversationId });
          }
          break;
        case "clear-submission":
          if (d.conversationId === action.conversationId && d.revision === action.expectedRevision)
            bump(emptyDraft(d.conversationId));
          break;
        case "restore-question":
          if (d.conversationId === action.conversationId && d.content === "" && d.attachments.length === 0)
            bump({ ...action.draft, conversationId: d.conversationId });
          break;
      }
    },
    beginSubmission: () => {
      this.submission = this.draft;
    },
    endSubmission: (succeeded: boolean) => {
      this.submission = null;
      this.ended.push(succeeded);
    },
  };
}

export function flowHarness() {
  const conversations = new FakeConversations();
  const paper = new FakePaper();
  const drafts = new FakeDrafts();
  const scheduler = new FakeScheduler();
  let keys = 0;
  const localOperations = new Set<number>();
  let operationIds = 0;
  const requests = {
    get: vi.fn<RequestFlowPorts["requests"]["get"]>(async (conversationId, requestId) =>
      requestRecord({ conversation_id: conversationId, request_id: requestId }),
    ),
    latest: vi.fn<RequestFlowPorts["requests"]["latest"]>(async () => null),
    forTask: vi.fn<RequestFlowPorts["requests"]["forTask"]>(),
    prepare: vi.fn<RequestFlowPorts["requests"]["prepare"]>(async (conversationId, input, key) =>
      requestRecord({ conversation_id: conversationId, request_id: key, input }),
    ),
    answer: vi.fn<RequestFlowPorts["requests"]["answer"]>(),
    selectChapters: vi.fn<RequestFlowPorts["requests"]["selectChapters"]>(),
    createPaper: vi.fn<RequestFlowPorts["requests"]["createPaper"]>(),
    continuePaper: vi.fn<RequestFlowPorts["requests"]["continuePaper"]>(),
    cancel: vi.fn<RequestFlowPorts["requests"]["cancel"]>(async (request) => ({
      ...request,
      status: "cancelled",
      revision: request.revision + 1,
    })),
    resumeChapterHandoff: vi.fn<RequestFlowPorts["requests"]["resumeChapterHandoff"]>(async () => undefined),
  };
  let installing = false;
  const reports: { what: string; error: unknown }[] = [];
  const ports: RequestFlowPorts = {
    requests,
    conversations,
    paper,
    drafts: drafts.port,
    beginLocalOperation: (text: string) => {
      if (installing) throw new Error("正在启动更新安装，请稍候。");
      expectText(text);
      const id = ++operationIds;
      localOperations.add(id);
      return () => localOperations.delete(id);
    },
    scheduler,
    uploads: { isBlocked: () => false },
    newRequestKey: () => `key-${++keys}`,
    report: (what, error) => reports.push({ what, error }),
  };
  const flow: RequestFlow = createRequestFlow(ports);
  return {
    flow,
    ports,
    conversations,
    paper,
    drafts,
    scheduler,
    requests,
    localOperations,
    reports,
    setInstalling(value: boolean) {
      installing = value;
    },
    state: () => flow.getSnapshot(),
  };
}

function expectText(text: string) {
  if (text !== "对话请求正在提交，请等待服务器确认") throw new Error(`unexpected local operation ${text}`);
}
