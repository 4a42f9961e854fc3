import { describe, expect, it } from "vitest";

import { makeArtifact, makeWorkspace } from "../testing/fixtures";
import { snapshotOf } from "../testing/snapshots";
import { chatPaperPanelLayout } from "./chatPaperPanelLayout";

const withVersion = snapshotOf(makeWorkspace({ latest_artifact: makeArtifact() }));
const chaptersOnly = snapshotOf(makeWorkspace({ latest_artifact: null }));
const noProject = snapshotOf(makeWorkspace({ project: null }));
const open = { open: true, view: "content" } as const;

describe("what the chat's panel shows of the paper", () => {
  it.each([
    ["the reader, with its sources", withVersion, open, 7, false, true, { view: "content", sourceShown: true }],
    ["nothing while the panel is closed", withVersion, { ...open, open: false }, 7, false, true, { view: null }],
    ["nothing for a conversation without a paper", noProject, open, 7, false, true, { view: null }],
    ["nothing while the store still follows another conversation", withVersion, open, 8, false, true, { view: null }],
    ["the chapters when no version exists yet", chaptersOnly, open, 7, false, true, { view: "chapters" }],
    ["no sources while a file preview takes the panel", withVersion, open, 7, true, true, { sourceShown: false }],
    ["no sources the user closed", withVersion, open, 7, false, false, { sourceShown: false }],
  ] as const)("%s", (_name, paper, panel, conversationId, previewShown, sourcePanelOpen, expected) => {
    expect(chatPaperPanelLayout({ paper, panel, conversationId, previewShown, sourcePanelOpen })).toMatchObject(
      expected,
    );
  });
});
