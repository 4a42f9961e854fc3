// The request flow as the chat's paper pieces use it: its state set by the test, its paper paths spies.
import { vi } from "vitest";

import { StoreBase } from "../../lib/storeBase";
import { INITIAL_REQUEST_FLOW_STATE, type RequestFlowState } from "../../requests/requestFlowTypes";
import type { PaperFlowPort } from "../views/chatPaperStores";

export class FakePaperFlow extends StoreBase<RequestFlowState> implements PaperFlowPort {
  constructor() {
    super(INITIAL_REQUEST_FLOW_STATE);
  }

  set(changes: Partial<RequestFlowState>): void {
    this.publish(changes);
  }

  submitDerivedRequest = vi.fn(async (..._args: Parameters<PaperFlowPort["submitDerivedRequest"]>) => undefined);
  createPaperFromRequest = vi.fn(async (..._args: Parameters<PaperFlowPort["createPaperFromRequest"]>) => undefined);
  resumeChapterHandoff = vi.fn(async (_requestId: string) => undefined);
  setPaperSetupOpen = (open: boolean): void => {
    if (this.snapshot.paperSetupOpen !== open) this.publish({ paperSetupOpen: open });
  };
}
