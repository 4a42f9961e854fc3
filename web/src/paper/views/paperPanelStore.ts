// Whether the chat shows the paper beside the conversation, and which of its two views.
import { StoreBase } from "../../lib/storeBase";

export type PaperPanelView = "chapters" | "content";

export interface PaperPanelState {
  open: boolean;
  view: PaperPanelView;
}

export class PaperPanelStore extends StoreBase<PaperPanelState> {
  constructor() {
    super({ open: false, view: "chapters" });
  }

  /** Opens the panel on `view`, or on the view it shows now. */
  readonly show = (view?: PaperPanelView): void => {
    const next = view ?? this.snapshot.view;
    if (!this.snapshot.open || this.snapshot.view !== next) this.publish({ open: true, view: next });
  };

  /** Turns to `view` without opening or closing the panel. */
  readonly turnTo = (view: PaperPanelView): void => {
    if (this.snapshot.view !== view) this.publish({ view });
  };

  readonly close = (): void => {
    if (this.snapshot.open) this.publish({ open: false });
  };
}
