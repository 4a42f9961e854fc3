export interface WorkspacePanelsState {
  conversationId: number | null;
  shelfOpen: boolean;
  previewFileKey: string | null;
}

export type WorkspacePanelsAction =
  | { type: "sync-conversation"; conversationId: number | null }
  | { type: "toggle-shelf" }
  | { type: "open-shelf" }
  | { type: "close-shelf" }
  | { type: "open-preview"; fileKey: string }
  | { type: "close-preview" };

export const initialWorkspacePanels: WorkspacePanelsState = { conversationId: null, shelfOpen: false, previewFileKey: null };

export function workspacePanelsReducer(state: WorkspacePanelsState, action: WorkspacePanelsAction): WorkspacePanelsState {
  switch (action.type) {
    case "sync-conversation":
      return state.conversationId === action.conversationId ? state : { conversationId: action.conversationId, shelfOpen: false, previewFileKey: null };
    case "toggle-shelf":
      return { ...state, shelfOpen: !state.shelfOpen };
    case "open-shelf":
      return state.shelfOpen ? state : { ...state, shelfOpen: true };
    case "close-shelf":
      return state.shelfOpen ? { ...state, shelfOpen: false } : state;
    case "open-preview":
      return { ...state, shelfOpen: false, previewFileKey: action.fileKey };
    case "close-preview":
      return state.previewFileKey === null ? state : { ...state, previewFileKey: null };
  }
}
