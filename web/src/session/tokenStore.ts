/** The access token while the page runs. Memory only: it never goes to web storage. */
export interface TokenStore {
  getToken(): string | null;
  setToken(token: string | null): void;
}

export function createTokenStore(): TokenStore {
  let token: string | null = null;
  return {
    getToken: () => token,
    setToken: (next) => {
      token = next;
    },
  };
}
