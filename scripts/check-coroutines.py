#!/usr/bin/env python3
# Lists every co_await expression under the given folders that holds a lambda, and fails when
# there is one: g++ 12 destroys the closure of a lambda written there twice. Name the lambda in a
# statement of its own and pass it on instead.
import sys,re,os
lam=re.compile(r'\[[^\]\[]*\]\s*(\([^)]*\))?\s*(mutable\s*)?(->\s*[\w:<>]+\s*)?\{')
found = 0
for root in sys.argv[1:]:
    for dp,dn,fn in os.walk(root):
        for f in fn:
            if not f.endswith(('.cpp','.h')): continue
            p=os.path.join(dp,f); s=open(p).read()
            for m in re.finditer(r'co_await',s):
                # statement from co_await to the next ';' at depth 0
                i=m.end(); depth=0
                while i<len(s):
                    c=s[i]
                    if c in '([{': depth+=1
                    elif c in ')]}':
                        depth-=1
                        if depth<0: break
                    elif c==';' and depth==0: break
                    i+=1
                expr=s[m.end():i]
                if lam.search(expr):
                    line=s[:m.start()].count('\n')+1
                    print(f"{p}:{line}: a lambda inside co_await: {expr.strip()[:90]!r}")
                    found += 1
sys.exit(1 if found else 0)
